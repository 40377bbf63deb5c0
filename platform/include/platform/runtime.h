// Runtime services: text, the object list, degree maths and the fixed-seed random generator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Text is a sequence of 16-bit characters, compared case-sensitively.
using String = std::u16string;

// Text from an 8-bit (Latin-1) byte string: every byte becomes one character.
String FromLatin1(std::string_view bytes);
// Each character's low 8 bits, nothing else (how text reaches a file's content).
std::string ToLatin1(const String& text);
// Plain decimal text of an integer, for drawing numbers.
String ToText(long long value);
// Whether `text` ends with `suffix`, case-sensitively.
bool EndsWith(const String& text, const String& suffix);

// Ends the program at once with exit code 0 (no screen unwinds).
[[noreturn]] void End();

// --- degree maths -----------------------------------------------------------
double Sin(double degrees);
double Cos(double degrees);
// Two-argument arc tangent of y over x, in degrees from -180 to 180.
double ATan2(double y, double x);
double Floor(double x);
double Sqr(double x);  // square root
double Abs(double x);
// Floating remainder with the sign of the dividend: FloatMod(-30, 360) = -30.
double FloatMod(double x, double y);

// --- random generator -------------------------------------------------------
// One program-wide generator with the fixed start state 4660, never reseeded.
// Each RndDouble takes two steps of s <- 48271*s mod (2^31-1).
double RndDouble();
// Integer from low to high inclusive: low + trunc(RndDouble() * (high - low + 1)).
int Rand(int low, int high);
// Puts the generator back to its start state (tests only; games never reseed).
void ResetRandForTesting();

// --- TList ------------------------------------------------------------------
// Doubly linked list of shared objects. AddLast returns the entry's link;
// removing through the link takes out exactly that entry. A walk keeps its own
// position, so walks may nest and entries may be removed or appended while a
// walk runs: a link removed by Remove still knows its successor, and the walk
// skips links that are no longer in the list. So a removed link the caller
// keeps also keeps its successors alive until it is released, or until the
// list is cleared or destroyed (Clear lets go of every successor it unlinks).
template <class T>
class TList;

template <class T>
class TLink {
public:
    TLink() = default;
    TLink(const TLink&) = delete;
    TLink& operator=(const TLink&) = delete;
    // Releases a chain of removed links one by one: letting the members go
    // would recurse once per link and overflow the stack on a long chain.
    ~TLink() {
        std::shared_ptr<TLink> next = std::move(next_);
        while (next && next.use_count() == 1) next = std::move(next->next_);
    }

    const std::shared_ptr<T>& Value() const { return value_; }
    // Takes this entry out of its list; does nothing when already removed.
    void Remove();
    bool InList() const { return list_ != nullptr; }

private:
    friend class TList<T>;
    std::shared_ptr<T> value_;
    std::shared_ptr<TLink> next_;
    TLink* prev_ = nullptr;  // back link, not owning
    TList<T>* list_ = nullptr;
};

template <class T>
class TList {
public:
    using Link = TLink<T>;

    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    ~TList() { Clear(); }

    std::shared_ptr<Link> AddLast(std::shared_ptr<T> value) {
        auto link = std::make_shared<Link>();
        link->value_ = std::move(value);
        link->list_ = this;
        link->prev_ = last_;
        if (last_) {
            last_->next_ = link;
        } else {
            first_ = link;
        }
        last_ = link.get();
        ++count_;
        return link;
    }

    // Takes out the first entry holding `value`; false when there is none.
    bool Remove(const std::shared_ptr<T>& value) { return Remove(value.get()); }
    bool Remove(const T* value) {
        for (Link* link = first_.get(); link; link = link->next_.get()) {
            if (link->value_.get() == value) {
                Unlink(link);
                return true;
            }
        }
        return false;
    }

    // Unlinks front to back (no recursion however long the list) and lets every
    // unlinked link forget its successor, so a link kept elsewhere holds on to
    // its own value only. A walk standing on a cleared link ends there.
    void Clear() {
        while (first_) {
            std::shared_ptr<Link> link = first_;
            Unlink(link.get());
            link->next_.reset();
        }
    }

    int Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    std::shared_ptr<Link> FirstLink() const { return first_; }

    class Enumerator;

    // Forward walk in list order. The walk holds its current link, so removing
    // that entry (or any other) during the walk is safe.
    class Iterator {
    public:
        Iterator() = default;
        explicit Iterator(std::shared_ptr<Link> link) : link_(std::move(link)) { SkipRemoved(); }
        const std::shared_ptr<T>& operator*() const { return link_->value_; }
        Iterator& operator++() {
            link_ = link_->next_;
            SkipRemoved();
            return *this;
        }
        bool operator==(const Iterator& other) const { return link_ == other.link_; }
        bool operator!=(const Iterator& other) const { return link_ != other.link_; }

    private:
        friend class Enumerator;
        void SkipRemoved() {
            while (link_ && !link_->InList()) link_ = link_->next_;
        }
        std::shared_ptr<Link> link_;
    };

    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(); }

    // The same walk as Iterator, asked step by step. It keeps the entry it gave
    // last and looks for the next one only when asked, so an entry removed or
    // appended after NextObject is seen the way a range-for walk sees it.
    class Enumerator {
    public:
        explicit Enumerator(std::shared_ptr<Link> first) : start_(std::move(first)) {}
        bool HasNext() const { return Peek() != Iterator(); }
        // The next entry's object, null when the walk is over.
        std::shared_ptr<T> NextObject() {
            Iterator next = Peek();
            if (next == Iterator()) return nullptr;
            given_ = next.link_;
            start_.reset();
            return given_->value_;
        }

    private:
        Iterator Peek() const { return Iterator(given_ ? given_->next_ : start_); }
        std::shared_ptr<Link> start_;  // until the first entry is given
        std::shared_ptr<Link> given_;
    };

    Enumerator ObjectEnumerator() const { return Enumerator(first_); }

private:
    friend class TLink<T>;

    void Unlink(Link* link) {
        // Keep the link alive while it is rewired; its next_ stays set so a
        // walk standing on it can still move on.
        std::shared_ptr<Link> keep = link->prev_ ? link->prev_->next_ : first_;
        std::shared_ptr<Link> next = link->next_;
        if (link->prev_) {
            link->prev_->next_ = next;
        } else {
            first_ = next;
        }
        if (next) {
            next->prev_ = link->prev_;
        } else {
            last_ = link->prev_;
        }
        link->prev_ = nullptr;
        link->list_ = nullptr;
        --count_;
    }

    std::shared_ptr<Link> first_;
    Link* last_ = nullptr;
    int count_ = 0;
};

template <class T>
void TLink<T>::Remove() {
    if (list_) list_->Unlink(this);
}

}  // namespace platform
