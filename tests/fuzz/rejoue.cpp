// Replays every file of the seed corpus through the fuzz target's entry point,
// so that the inputs the fuzzer found stay tested in every build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  int n = 0;
  for (const auto& f : std::filesystem::directory_iterator(argv[1])) {
    std::ifstream in(f.path(), std::ios::binary);
    std::vector<uint8_t> octets((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(octets.data(), octets.size());
    n++;
  }
  printf("%d inputs replayed\n", n);
  return n > 0 ? 0 : 1;
}
