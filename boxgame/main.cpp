// Entry point of zarnet: works from the program's own directory and runs the game.
#include "gamemain.h"
#include "platform/stream.h"

int main() {
    platform::ChangeToProgramDir();
    zarnet::GameMain();
}
