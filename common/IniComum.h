#pragma once
// The machine-wide INI of the program as every part of it reads and writes
// it. An administrator fills the machine-wide file (in the XDG configuration
// folder, or QUARV_MACHINE_DIR) by hand or from the program for all the
// users of a station; what a user may not write there goes to that user's own
// file (ArquivoIniComumUsuario), which is read first. So a user with no right
// on the machine-wide folder still keeps their settings, and their values
// never reach the other users of the machine.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/IniFile.h"

namespace quarv {

class TIniComum : public rtl::TOverlayIniFile {
public:
    TIniComum();
    // The machine-wide INI of another program of the maker ("QUARVERP"),
    // with that user's values over it.
    explicit TIniComum(std::string_view programa);

protected:
    // A key of ChavesDeConfianca is read from the machine-wide file only
    // while no account but root (or this one) can change that file, as it
    // is at each read.
    bool readsShared(const std::string& secao, const std::string& chave, const std::string& valor) const override;
};

// The machine-wide file alone, as the window of the station's settings
// writes it (an administrator's, or a user of the group its folder belongs
// to): read with the rule of TIniComum, a key of ChavesDeConfianca absent
// while another account than root and this one can change the file; written
// straight to the file.
class TIniDaMaquina : public rtl::TIniFile {
public:
    TIniDaMaquina();

protected:
    bool filtersKeys() const override { return true; }
    bool readsKey(const std::string& secao, const std::string& chave, const std::string& valor) const override;
};

// What a key of the machine-wide settings names. A device's port (Porta)
// names a device of this machine ("COM1", "USB", "USB:lp0", a print queue)
// or, in its other forms, an address ("tcp:<host>:<port>") or a file the
// program opens and writes into (a path): those forms only are trusted
// from a file no other account changes.
enum class TTipoChaveConfianca { Programa, Endereco, Autoridades, Pasta, Porta };
struct TChaveConfianca {
    std::string_view Secao, Chave;   // Secao "*": the key in any section; Chave "*": any key of it
    TTipoChaveConfianca Tipo;
};
// The machine-wide settings' keys whose value the program runs, loads, sends
// a secret to, trusts or writes into: the user's own setting, or one only
// root can change.
const std::vector<TChaveConfianca>& ChavesDeConfianca();
bool ChaveDeConfianca(std::string_view secao, std::string_view chave);
// Whether the key, holding that value, is read only from a file no other
// account changes: every value of a key of ChavesDeConfianca but a port's
// that names a device of this machine.
bool ValorDeConfianca(std::string_view secao, std::string_view chave, std::string_view valor);

// Why another account than root and this one can change the file (its own
// mode or owner, or a folder on its path that it may rename): a text naming
// the file or folder, its account, group and mode; empty when none can. A
// file not there (or a link to nothing) is judged by the folder it would be
// made in: one another account may write, sticky or not, lets it make the
// file.
std::string AlteravelPorOutros(const std::string& arquivo);

// A key of ChavesDeConfianca in the machine-wide file alone (the
// administrator's value), empty where another account can change the file.
std::string ValorDaMaquina(std::string_view secao, std::string_view chave);

// The text that tells the user a key of the machine-wide file is not used
// because another account can change the file; empty when it is used or
// absent.
std::string AvisoChaveIgnorada(std::string_view secao, std::string_view chave);

// The machine-wide INI of the program for what keeps the station's own
// settings (the backup schedule, which every account of the station runs):
// the machine-wide file itself where this account may write it (the
// administrator, or a user of the group its folder belongs to), else
// TIniComum, so that a user with no right there still keeps their own. In
// the programs' group's folder, the file and its folder a user makes are the
// group's to write as well (0664, 2775), so the next user of the group
// writes the same schedule.
std::unique_ptr<rtl::TCustomIniFile> IniDaEstacao();

// Whether this account may write the file, asked without writing: the file,
// or else the nearest folder of its path that exists (where the write would
// make the rest).
bool PodeGravarArquivo(const std::string& arquivo);

}  // namespace quarv
