/*
 * Starts the search program and returns its exit code.
 */
#include "search/search_program.h"

int main(int argc, char** argv) {
    return holdara::search::runSearchProgram(argc, argv);
}
