// quarv-schema: creates a database of the system or brings one up to date.
//
//   quarv-schema criar <banco> [--matricula M] [--sem-empresa] [--win1252]
//   quarv-schema atualizar <banco>
//   quarv-schema versao <banco>
//
// "atualizar" brings the database up to this version (the steps it lacks,
// then the definitions, each told as it runs; an update another station runs
// is waited for, and one cut short is finished); a database of a newer
// version is refused with both versions and left as it is. "versao" tells
// the database's version and step, and whether it is behind or ahead of
// this one.
//   quarv-schema local <pasta>
//   quarv-schema vovozez <banco>
//
// "local" makes, in the point of sale's folder (made when missing), each of
// its two local files (DADOS.FDB and PDVQUARV.FDB) that is missing.
// "vovozez" creates the ore-intake program's own database, or brings an
// existing one up to date.
// <banco> is a local path (embedded engine) or "host[/port]:path". The
// database user and password come from ISC_USER and ISC_PASSWORD, the first
// user's password from QUARV_SENHA_INICIAL (no user is made without it).
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "schema/Esquema.h"

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A message of the programs' dialogs ("\r" between its lines) for the terminal.
std::string linhas(std::string texto) {
    for (char& c : texto)
        if (c == '\r') c = '\n';
    return texto;
}

// What an update tells while it runs.
// The server's refusal of a database file that does not exist (its "open"
// failing with the system's "No such file or directory").
bool ArquivoAusente(const db::EIBError& e) {
    if (!e.HasCode(db::isc::io_error)) return false;
    for (const std::string& l : e.MessageLines())
        if (l.find("No such file or directory") != std::string::npos) return true;
    return false;
}

void progresso(const std::string& texto) { std::cout << texto << std::endl; }

int usage() {
    std::cerr << "Uso: quarv-schema criar|atualizar|versao <banco> | local <pasta> | vovozez <banco> [--matricula M] [--sem-empresa] [--win1252]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    // A local file is opened by the embedded engine as the programs run it,
    // with the station's lock folder (common's PastaTravasEstacao: the
    // maker's machine-wide folder's "travas").
    // What it writes is the owner's and the group's only, as the programs'
    // files (common's ArquivosDoDonoEDoGrupo).
    ::umask(::umask(007) | 007);
    db::PrepararMotorEmbarcado(os::GetSpecialFolder(os::TSpecialFolder::MachineConfig) + "/Teralim Rudaziza/travas");
    std::string cmd = argv[1], banco = argv[2];
    quarv::TOpcoesBaseDados o;
    if (!env("ISC_USER").empty()) o.Usuario = env("ISC_USER");
    o.Senha = env("ISC_PASSWORD");
    o.SenhaInicial = env("QUARV_SENHA_INICIAL");
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--matricula" && i + 1 < argc) o.MatriculaInicial = argv[++i];
        else if (a == "--sem-empresa") o.EmpresaDemonstracao = false;
        else if (a == "--win1252") o.CharacterSet = "WIN1252";
        else return usage();
    }
    o.CadastrosBalcao = o.EmpresaDemonstracao;   // a shop's new database sells at the counter at once
    try {
        if (cmd == "local") {
            rtl::ForceDirectories(banco);   // the user's data folder of the program, on its first start
            for (const std::string& f : quarv::CriarBasesLocais(banco, o))
                std::cout << "Banco de dados local criado: " << f << "\n";
            return 0;
        }
        if (cmd == "vovozez") {
            if (db::TConexao::Ler(banco).Local() && !rtl::FileExists(banco)) {
                quarv::CriarBaseVovozez(banco, o);
                std::cout << "Banco de dados criado: " << banco << " (versão " << quarv::VersaoPrograma() << ")\n";
                return 0;
            }
            db::TIBDatabase bd;
            bd.DatabaseName = banco;
            quarv::AplicarOpcoes(bd, o);
            try {
                bd.Open();
            } catch (const db::EIBError& e) {
                // A server's database that is not there yet is made, as a
                // local file is.
                if (db::TConexao::Ler(banco).Local() || !ArquivoAusente(e)) throw;
                quarv::CriarBaseVovozez(banco, o);
                std::cout << "Banco de dados criado: " << banco << " (versão " << quarv::VersaoPrograma() << ")\n";
                return 0;
            }
            int n = quarv::AtualizarBaseVovozez(bd, progresso);
            std::cout << n << " passo(s) executado(s); versão " << quarv::LerVersaoBanco(bd) << "\n";
            bd.Close();
            return 0;
        }
        if (cmd == "criar") {
            quarv::CriarBaseDados(banco, o);
            std::cout << "Banco de dados criado: " << banco << " (versão " << quarv::VersaoPrograma() << ")\n";
            if (o.SenhaInicial.empty())
                std::cout << "Nenhum usuário criado: defina QUARV_SENHA_INICIAL para criar o usuário "
                          << o.MatriculaInicial << ".\n";
            return 0;
        }
        db::TIBDatabase bd;
        bd.DatabaseName = banco;
        quarv::AplicarOpcoes(bd, o);
        bd.Open();
        if (cmd == "atualizar") {
            int n = quarv::AtualizarBaseDados(bd, progresso);
            std::cout << n << " passo(s) executado(s); versão " << quarv::LerVersaoBanco(bd) << "\n";
        } else if (cmd == "versao") {
            const quarv::TNivelEsquema nivel = quarv::NivelBaseDados(bd);
            std::cout << nivel.DescricaoBanco() << "\n";
            if (nivel.Adiante())
                std::cout << "Mais nova que esta versão do sistema, " << nivel.DescricaoPrograma() << ".\n";
            else if (nivel.Atras())
                std::cout << "A atualizar para esta versão do sistema, " << nivel.DescricaoPrograma() << ".\n";
        } else {
            return usage();
        }
        bd.Close();
    } catch (const std::exception& e) {
        std::cerr << linhas(e.what()) << "\n";
        return 1;
    }
    return 0;
}
