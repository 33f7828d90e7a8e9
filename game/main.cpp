// Desktop entry point of Pelmora.
#include <cstdio>

int main(int, char**) {
    std::puts("Pelmora");
    return 0;
}
