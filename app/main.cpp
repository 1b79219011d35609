#include "GameVersion.h"

#include <cstdio>

int main() {
    std::printf("Fablegrove %s\n", FABLEGROVE_VERSION_TEXT);
    return 0;
}
