#pragma once
// Test helper: the machine-wide folder and the program folder as a user meets
// them, written by nobody. The object lists the files of both folders when
// made (each with its size and time); Escritos() names each file that
// appeared, changed or went since (only those of that name, when one is
// given). Permissions stop no root, the listing does. Include only from
// *_test.cpp files.
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/Folders.h"

namespace quarv::teste {

class TPastasIntocadas {
public:
    TPastasIntocadas()
        : FPastas{os::GetSpecialFolder(os::TSpecialFolder::MachineConfig),
                  os::GetSpecialFolder(os::TSpecialFolder::Program)},
          FAntes(Listar()) {}

    std::vector<std::string> Escritos(const std::string& nome = {}) const {
        const auto depois = Listar();
        auto conta = [&](const std::string& arquivo) {
            return nome.empty() || std::filesystem::path(arquivo).filename() == nome;
        };
        std::vector<std::string> r;
        for (const auto& [arquivo, marca] : depois) {
            const auto a = FAntes.find(arquivo);
            if ((a == FAntes.end() || a->second != marca) && conta(arquivo)) r.push_back(arquivo);
        }
        for (const auto& [arquivo, marca] : FAntes)
            if (!depois.count(arquivo) && conta(arquivo)) r.push_back(arquivo + " (apagado)");
        return r;
    }

private:
    std::map<std::string, std::string> Listar() const {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> r;
        for (const std::string& pasta : FPastas) {
            std::error_code e;
            for (fs::recursive_directory_iterator i(pasta, e), fim; !e && i != fim; i.increment(e)) {
                std::error_code e2;
                if (i->is_directory(e2)) continue;
                const auto t = fs::last_write_time(i->path(), e2).time_since_epoch().count();
                const auto tamanho = i->is_regular_file(e2) ? fs::file_size(i->path(), e2) : 0;
                r[i->path().string()] = std::to_string(tamanho) + "/" + std::to_string(t);
            }
        }
        return r;
    }
    std::vector<std::string> FPastas;
    std::map<std::string, std::string> FAntes;
};

}  // namespace quarv::teste
