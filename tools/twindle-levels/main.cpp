/*
 * Passes the command line and standard streams to the levels tool.
 */
#include <iostream>
#include <span>

#include "levels_tool.h"

int main(int argc, char** argv) {
  return twindle::RunLevelsTool(std::span(argv, static_cast<std::size_t>(argc)), std::cout,
                                std::cerr);
}
