// Without libFuzzer, each fuzz target is linked with this driver: it feeds the
// target every file of the folders (or the files) it is given, once each, and
// an empty input, so that the test run keeps every target building and every
// input of its corpus passing. A crash fails the run with the file's name. A
// target's LLVMFuzzerInitialize, when it has one, runs first, as libFuzzer
// runs it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void Rodar(const std::filesystem::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s\n", arquivo.string().c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    LLVMFuzzerTestOneInput(nullptr, 0);
    int n = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            std::vector<std::filesystem::path> arquivos;
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) arquivos.push_back(e.path());
            std::sort(arquivos.begin(), arquivos.end());
            for (const auto& a : arquivos) { Rodar(a); ++n; }
        } else if (std::filesystem::is_regular_file(p)) {
            Rodar(p);
            ++n;
        } else {
            std::fprintf(stderr, "não encontrado: %s\n", argv[i]);
            return 2;
        }
    }
    std::printf("%d entradas\n", n);
    return n > 0 ? 0 : 1;
}
