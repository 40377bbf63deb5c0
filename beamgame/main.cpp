// Entry point of quorvex: works from the program's own directory and runs the game.
#include "gamemain.h"
#include "platform/stream.h"

int main() {
    platform::ChangeToProgramDir();
    quorvex::GameMain();
    return 0;
}
