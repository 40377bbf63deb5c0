// Tests of the runtime services: the fixed-seed generator, degree maths, 8-bit text and TList.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "platform/runtime.h"

namespace platform {
namespace {

// The expected values are simply the first eight results of Rand(1, 350) after a reset; the second
// half of the test checks that the same eight come back after thirteen RndDouble draws and another
// reset.
TEST(RandTest, FirstEightValuesOfTheFixedSequence) {
    ResetRandForTesting();
    const std::vector<int> expected{147, 75, 243, 53, 200, 60, 267, 129};
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(Rand(1, 350));
    EXPECT_EQ(got, expected);

    // The reset puts the generator back to the very start, wherever it stood.
    for (int i = 0; i < 13; ++i) RndDouble();
    ResetRandForTesting();
    got.clear();
    for (int i = 0; i < 8; ++i) got.push_back(Rand(1, 350));
    EXPECT_EQ(got, expected);
}

// After a reset, one RndDouble followed by Rand yields 75, which is the second value of the fixed
// sequence. So an RndDouble call uses up the same position as a Rand call, and the next Rand lands
// on 53, the fourth value.
TEST(RandTest, EachValueTakesTwoStepsOfTheGenerator) {
    // RndDouble and Rand draw from one sequence: every call consumes one value.
    ResetRandForTesting();
    RndDouble();
    EXPECT_EQ(Rand(1, 350), 75);
    RndDouble();
    EXPECT_EQ(Rand(1, 350), 53);
}

// Reversed bounds give the same results as Rand(1, 350), 147 then 75, so the order of the two
// arguments does not change the value drawn.
TEST(RandTest, SwappedBoundsGiveTheSameValue) {
    ResetRandForTesting();
    EXPECT_EQ(Rand(350, 1), 147);
    EXPECT_EQ(Rand(350, 1), 75);
}

TEST(RandTest, StaysInRangeAndReachesBothEnds) {
    struct Range {
        int low, high;
    };
    // The cases cover a range across zero, a two-value range, a single-value range where both ends
    // are 5, and the full int range, whose width cannot be held in an int.
    for (const Range range : {Range{-3, 3}, Range{0, 1}, Range{5, 5}, Range{INT_MIN, INT_MAX}}) {
        ResetRandForTesting();
        bool sawLow = false, sawHigh = false;
        for (int i = 0; i < 2000; ++i) {
            const int value = Rand(range.low, range.high);
            ASSERT_GE(value, range.low);
            ASSERT_LE(value, range.high);
            sawLow |= value == range.low;
            sawHigh |= value == range.high;
        }
        // The widening to long long keeps INT_MAX - INT_MIN from overflowing; it gives 4294967295.
        // Both ends are only required for ranges narrower than 100, since 2000 draws cannot be
        // expected to hit the extremes of the full int range.
        if (static_cast<long long>(range.high) - range.low < 100) {
            EXPECT_TRUE(sawLow && sawHigh) << range.low << ".." << range.high;
        }
    }
    ResetRandForTesting();
    // RndDouble must stay in the half-open interval: 0.0 may occur, 1.0 never.
    for (int i = 0; i < 10000; ++i) {
        const double r = RndDouble();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(DegreeMathsTest, FloatModKeepsTheDividendsSign) {
    struct Case {
        double x, y, expected;
    };
    // The result takes the sign of x, not of y: -390 mod 360 gives -30, and 30 mod -360 gives 30.
    // Exact multiples such as 720 give 0.
    const Case cases[] = {{-30, 360, -30}, {390, 360, 30},      {-390, 360, -30},    {30, -360, 30},
                          {720, 360, 0},   {359.5, 360, 359.5}, {-0.25, 360, -0.25}, {540, 360, 180}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(FloatMod(c.x, c.y), c.expected) << c.x << " mod " << c.y;
}

TEST(DegreeMathsTest, ATan2QuadrantsInDegrees) {
    struct Case {
        double y, x, expected;
    };
    // Arguments come in (y, x) order and results are in degrees. The negative x axis, (0, -1),
    // gives +180; the lower half-plane gives negative angles down to -135.
    const Case cases[] = {{0, 1, 0},    {1, 1, 45},     {1, 0, 90},   {1, -1, 135},
                          {0, -1, 180}, {-1, -1, -135}, {-1, 0, -90}, {-1, 1, -45}};
    for (const Case& c : cases) EXPECT_NEAR(ATan2(c.y, c.x), c.expected, 1e-12) << c.y << ", " << c.x;
}

TEST(DegreeMathsTest, SinCosTakeDegrees) {
    EXPECT_NEAR(Sin(90), 1, 1e-12);
    EXPECT_NEAR(Sin(-30), -0.5, 1e-12);
    EXPECT_NEAR(Cos(180), -1, 1e-12);
    EXPECT_NEAR(Cos(60), 0.5, 1e-12);
    // Floor rounds toward negative infinity, so -0.5 becomes -1 rather than 0.
    EXPECT_DOUBLE_EQ(Floor(-0.5), -1);
    EXPECT_DOUBLE_EQ(Sqr(16), 4);
    EXPECT_DOUBLE_EQ(Abs(-2.5), 2.5);
}

TEST(TextTest, Latin1RoundTripOfEveryByte) {
    std::string bytes;
    // Bytes above 127 go through char, which may be signed. The element-by-element check then
    // requires FromLatin1 to map each byte to the code unit of its unsigned value 0..255.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    const String text = FromLatin1(bytes);
    ASSERT_EQ(text.size(), 256u);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(text[b], static_cast<char16_t>(b));
    EXPECT_EQ(ToLatin1(text), bytes);
}

TEST(TextTest, CharactersAbove255KeepTheirLowByte) {
    // Each unit is reduced to its low 8 bits: 0x141 becomes 0x41, 0x20AC becomes 0xAC, 0xFFFF
    // becomes 0xFF, and 'x' is unchanged.
    const String text{char16_t{0x141}, char16_t{0x20AC}, char16_t{0xFFFF}, u'x'};
    EXPECT_EQ(ToLatin1(text), std::string("\x41\xAC\xFFx"));
}

TEST(TextTest, ToTextIsPlainDecimal) {
    EXPECT_EQ(ToText(0), u"0");
    EXPECT_EQ(ToText(7), u"7");
    EXPECT_EQ(ToText(-42), u"-42");
    EXPECT_EQ(ToText(1234567890123LL), u"1234567890123");
    // LLONG_MIN has no positive counterpart in long long, so this case checks that its full
    // magnitude is still printed.
    EXPECT_EQ(ToText(LLONG_MIN), u"-9223372036854775808");
}

TEST(TextTest, EndsWithIsCaseSensitive) {
    EXPECT_TRUE(EndsWith(u"box.lev", u".lev"));
    EXPECT_FALSE(EndsWith(u"box.LEV", u".lev"));
    // An empty suffix matches any text. A suffix longer than the text, as in the next case, never
    // matches.
    EXPECT_TRUE(EndsWith(u"x", u""));
    EXPECT_FALSE(EndsWith(u"lev", u".lev"));
    EXPECT_TRUE(EndsWith(u".lev", u".lev"));
}

struct Item {
    int id;
};

class TListTest : public ::testing::Test {
protected:
    // Walks the list with range-for and collects ids in list order, so each expectation shows both
    // membership and order.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& item : list) ids.push_back(item->id);
        return ids;
    }
    std::shared_ptr<Item> Make(int id) { return std::make_shared<Item>(Item{id}); }

    TList<Item> list;
};

TEST_F(TListTest, LinkRemovesExactlyItsEntryAmongDuplicates) {
    auto a = Make(1);
    auto b = Make(2);
    // AddLast returns a separate link for every entry, even when the same object is added twice.
    // Only the link can tell the two entries for a apart.
    auto first = list.AddLast(a);
    list.AddLast(b);
    auto second = list.AddLast(a);
    list.AddLast(b);

    second->Remove();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(first->InList());
    EXPECT_FALSE(second->InList());
    EXPECT_EQ(list.Count(), 3);

    // The link is already out of the list, so this call must leave the three remaining entries in
    // place.
    second->Remove();  // a second removal changes nothing
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(TListTest, RemoveObjectTakesTheFirstEntry) {
    auto a = Make(1);
    auto first = list.AddLast(a);
    list.AddLast(Make(2));
    auto third = list.AddLast(a);

    // Removing by value detaches only the first entry whose pointer matches and returns true. Once
    // no entry holds a, it returns false.
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(first->InList());
    EXPECT_TRUE(third->InList());
    EXPECT_EQ(Ids(), (std::vector<int>{2, 1}));

    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Remove(a));
    EXPECT_EQ(Ids(), (std::vector<int>{2}));
}

TEST_F(TListTest, NestedWalksKeepTheirOwnPositions) {
    for (int id = 1; id <= 3; ++id) list.AddLast(Make(id));
    std::vector<int> pairs;
    for (const auto& outer : list) {
        // Each range-for keeps its own position, so the inner walk starts again from the first
        // entry for every outer entry, giving all 3 × 3 pairs.
        for (const auto& inner : list) pairs.push_back(outer->id * 10 + inner->id);
    }
    EXPECT_EQ(pairs, (std::vector<int>{11, 12, 13, 21, 22, 23, 31, 32, 33}));
}

TEST_F(TListTest, RemovalAndAppendDuringAWalk) {
    std::vector<std::shared_ptr<TLink<Item>>> links;
    for (int id = 1; id <= 5; ++id) links.push_back(list.AddLast(Make(id)));

    std::vector<int> visited;
    for (const auto& item : list) {
        visited.push_back(item->id);
        // The walk reaches 4 only through the link that is removed when 3 is visited, so 4 is
        // skipped. Removing entry 2 while standing on it does not end the walk.
        if (item->id == 2) links[1]->Remove();     // the entry the walk stands on
        if (item->id == 3) links[3]->Remove();     // an entry ahead of the walk
        if (item->id == 5) list.AddLast(Make(6));  // appended while walking: still visited
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 5, 6}));
}

TEST_F(TListTest, RemovingTheCurrentAndTheFollowingEntry) {
    std::vector<std::shared_ptr<TLink<Item>>> links;
    for (int id = 1; id <= 4; ++id) links.push_back(list.AddLast(Make(id)));
    std::vector<int> visited;
    for (const auto& item : list) {
        visited.push_back(item->id);
        if (item->id == 1) {
            links[0]->Remove();
            // The current entry and the next one are both removed at once, and the walk still goes
            // on to 3 and then 4.
            links[1]->Remove();
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 4}));
}

TEST_F(TListTest, CountAndClear) {
    EXPECT_TRUE(list.IsEmpty());
    auto link = list.AddLast(Make(1));
    list.AddLast(Make(2));
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.IsEmpty());
    // Clear detaches every link, so a link held outside reports that it is not in a list, and its
    // Remove does nothing.
    EXPECT_FALSE(link->InList());
    link->Remove();  // harmless after Clear
    EXPECT_EQ(Ids(), std::vector<int>{});
    list.AddLast(Make(3));
    EXPECT_EQ(Ids(), std::vector<int>{3});
}

TEST_F(TListTest, EnumeratorsNestWithTheirOwnPositions) {
    for (int id = 1; id <= 3; ++id) list.AddLast(Make(id));
    std::vector<int> pairs;
    // HasNext and NextObject drive the walk by hand; as with range-for, each enumerator keeps its
    // own position.
    for (auto outer = list.ObjectEnumerator(); outer.HasNext();) {
        const int id = outer.NextObject()->id;
        for (auto inner = list.ObjectEnumerator(); inner.HasNext();)
            pairs.push_back(id * 10 + inner.NextObject()->id);
    }
    EXPECT_EQ(pairs, (std::vector<int>{11, 12, 13, 21, 22, 23, 31, 32, 33}));
}

TEST_F(TListTest, EnumeratorSurvivesRemovalAndSeesAppends) {
    std::vector<std::shared_ptr<TLink<Item>>> links;
    for (int id = 1; id <= 5; ++id) links.push_back(list.AddLast(Make(id)));

    std::vector<int> visited;
    auto walk = list.ObjectEnumerator();
    // The enumerator already exists but has not yet stepped, so entry 1, removed here, is never
    // given.
    links[0]->Remove();  // removed before the walk's first step
    while (walk.HasNext()) {
        const int id = walk.NextObject()->id;
        visited.push_back(id);
        if (id == 2) links[1]->Remove();     // the entry just given
        if (id == 3) links[3]->Remove();     // the one the walk would give next
        if (id == 5) list.AddLast(Make(6));  // appended after the last one was given
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 5, 6}));
    // Once the walk is finished, NextObject gives nullptr rather than failing.
    EXPECT_EQ(walk.NextObject(), nullptr);
    EXPECT_FALSE(walk.HasNext());
}

TEST_F(TListTest, EnumeratorOfAnEmptyOrClearedList) {
    EXPECT_FALSE(list.ObjectEnumerator().HasNext());
    list.AddLast(Make(1));
    list.AddLast(Make(2));
    auto walk = list.ObjectEnumerator();
    EXPECT_EQ(walk.NextObject()->id, 1);
    // Clearing the list ends an enumerator that is part-way through, even though entry 2 had not
    // yet been given.
    list.Clear();
    EXPECT_FALSE(walk.HasNext());
}

TEST(TListLifetimeTest, AClearedLinkKeepsOnlyItsOwnValue) {
    TList<Item> list;
    auto kept = std::make_shared<Item>(Item{1});
    auto link = list.AddLast(kept);
    auto other = std::make_shared<Item>(Item{2});
    const std::weak_ptr<Item> watch = other;
    list.AddLast(std::move(other));
    list.Clear();
    // The link kept outside must hold only its own value; if it still reached its former
    // successor, Item 2 would stay alive.
    EXPECT_TRUE(watch.expired()) << "the cleared link still holds the rest of the list";
    EXPECT_EQ(link->Value()->id, 1);
}

TEST(TListLifetimeTest, ADestroyedListReleasesTheEntriesAfterAKeptLink) {
    std::shared_ptr<TLink<Item>> link;
    std::weak_ptr<Item> watch;
    {
        TList<Item> list;
        link = list.AddLast(std::make_shared<Item>(Item{1}));
        auto other = std::make_shared<Item>(Item{2});
        watch = other;
        list.AddLast(std::move(other));
    }
    // Holding the first link outside does not keep alive the entries that followed it once the
    // list is gone.
    EXPECT_TRUE(watch.expired());
}

TEST(TListLifetimeTest, ALongChainOfRemovedLinksIsReleasedWithoutDeepRecursion) {
    // Each removed link keeps its successor; the chain behind the first one is
    // as long as the list was, far deeper than the stack allows recursing.
    constexpr int kLength = 1'000'000;
    TList<Item> list;
    const auto value = std::make_shared<Item>(Item{0});
    auto head = list.AddLast(value);
    for (int i = 1; i < kLength; ++i) list.AddLast(value);
    while (auto first = list.FirstLink()) first->Remove();
    // Every one of the kLength entries still holds value, and the local shared pointer holds one
    // more reference.
    EXPECT_EQ(value.use_count(), kLength + 1);
    head.reset();
    // Dropping the first link frees the whole chain, leaving only the local reference.
    EXPECT_EQ(value.use_count(), 1);
}

TEST(TListLifetimeTest, LinkOutlivesItsList) {
    std::shared_ptr<TLink<Item>> link;
    {
        TList<Item> list;
        link = list.AddLast(std::make_shared<Item>(Item{1}));
    }
    // With its list destroyed, the link reports that it is not in a list; Remove still does
    // nothing, and the value stays readable.
    EXPECT_FALSE(link->InList());
    link->Remove();
    EXPECT_EQ(link->Value()->id, 1);
}

}  // namespace
}  // namespace platform
