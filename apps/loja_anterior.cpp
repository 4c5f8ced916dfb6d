// quarv_loja_anterior: the databases of a shop of the previous release, for
// the whole-program test of an update (apps/atualizacao_test.sh), made and
// read as that test's user on the station (its engine prepared as the
// programs prepare theirs, its secrets sealed with the station's key).
//
//   quarv_loja_anterior criar <banco> <vovozez>   the shared database as the
//       previous release's schema tool made it (first user ADMIN, password
//       QUARV_SENHA_INICIAL) with the shop's data, and the ore-intake
//       program's own database as that release made it
//   quarv_loja_anterior conferir <banco> [<vovozez>]   the database's level
//       against this release's, and the shop's balances, stock, situations
//       and secrets against what the documents say: each difference a line,
//       status 1 when there is one
//   quarv_loja_anterior retrato <banco>   a line for each table's structure
//       and rows and each kind of definition: its name and the hash of it
//   quarv_loja_anterior adiante <banco>   the database as a newer release
//       leaves it (a version above this one's, a step this one does not know)
//   quarv_loja_anterior selar -   the text read from the input sealed with
//       the station's key, as the connection window keeps a password
// A database on a server ("host[/port]:path") is reached with ISC_USER and
// ISC_PASSWORD when they are set.
#include <sys/stat.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/Credenciais.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Hash.h"
#include "schema/Esquema.h"
#include "schema/testing/BaseAnterior.h"
#include "schema/testing/RetratoBanco.h"

using namespace quarv;

namespace {

TOpcoesBaseDados Opcoes() {
    TOpcoesBaseDados o;
    o.Usuario = "SYSDBA";
    if (const char* u = std::getenv("ISC_USER"); u && *u) o.Usuario = u;
    if (const char* p = std::getenv("ISC_PASSWORD"); p && *p) o.Senha = p;
    return o;
}

void Abrir(db::TIBDatabase& bd, const std::string& caminho) {
    bd.DatabaseName = caminho;
    AplicarOpcoes(bd, Opcoes());
    bd.Open();
}

void Executar(db::TIBDatabase& bd, const std::string& sql) {
    db::TIBTransaction tr(&bd);
    db::TTransactionGuard guarda(tr);
    db::TIBSQL q(&bd, &tr);
    q.SQL().SetText(sql);
    q.ExecQuery();
    guarda.Commit();
}

int Criar(const std::string& banco, const std::string& vovozez) {
    const char* senha = std::getenv("QUARV_SENHA_INICIAL");
    teste::CriarBaseAnterior(banco, Opcoes(), senha ? senha : "");
    std::vector<std::pair<std::string, std::string>> segredos;
    for (const teste::TSegredoLoja& s : teste::SegredosDaLoja()) segredos.emplace_back(s.Nome, CodificarSegredo(s.Texto));
    db::TIBDatabase bd;
    Abrir(bd, banco);
    teste::PreencherLojaAnterior(bd, segredos);
    bd.Close();
    teste::CriarBaseVovozezAnterior(vovozez, Opcoes());
    std::cout << "versão " << teste::LancamentoAnterior().Versao << ": " << banco << ", " << vovozez << "\n";
    return 0;
}

int Conferir(const std::string& banco, const std::string& vovozez) {
    std::vector<std::string> falhas = teste::ConferirLojaAtualizada(banco);
    db::TIBDatabase bd;
    Abrir(bd, banco);
    // Each secret opened with the station's key is what the shop typed.
    for (const teste::TSegredoLoja& s : teste::SegredosDaLoja()) {
        db::TIBTransaction tr(&bd);
        db::TTransactionGuard guarda(tr);
        db::TIBSQL q(&bd, &tr);
        q.SQL().SetText("select VALOR from CONFIGURACAO where NOME = :NOME");
        q.ParamByName("NOME")->SetAsString(s.Chave);
        q.ExecQuery();
        const std::string guardado = q.Eof() ? std::string() : q.Fields(0)->AsString();
        q.Close();
        guarda.Commit();
        std::string aberto;
        try {
            aberto = DecodificarSegredo(guardado);
        } catch (const std::exception& e) {
            aberto = std::string("<") + e.what() + ">";
        }
        if (!SegredoSelado(guardado) || aberto != s.Texto)
            falhas.push_back(std::string("segredo ") + s.Chave + ": \"" + aberto + "\"");
    }
    bd.Close();
    if (!vovozez.empty()) {
        db::TIBDatabase proprio;
        Abrir(proprio, vovozez);
        const TNivelEsquema n = NivelBaseVovozez(proprio);
        if (n.Atras() || n.Adiante())
            falhas.push_back("o banco de dados do VOVOZEZ não está no nível desta versão: " + n.DescricaoBanco());
        proprio.Close();
    }
    for (const std::string& f : falhas) std::cout << f << "\n";
    return falhas.empty() ? 0 : 1;
}

int Retrato(const std::string& banco) {
    db::TIBDatabase bd;
    Abrir(bd, banco);
    for (const auto& [nome, texto] : teste::RetratoBanco(bd)) std::cout << nome << " " << rtl::SHA256Hex(texto) << "\n";
    bd.Close();
    return 0;
}

int Adiante(const std::string& banco) {
    db::TIBDatabase bd;
    Abrir(bd, banco);
    Executar(bd, "insert into GERAL_ESQUEMA (PASSO, NOME) values (99999, '99999_de_uma_versao_mais_nova')");
    Executar(bd, "update GERAL set VERSAO_BANCO = '99.0.0'");
    bd.Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "Uso: quarv_loja_anterior criar|conferir|retrato|adiante <banco>, selar - [<vovozez>]\n";
        return 2;
    }
    ::umask(::umask(007) | 007);
    db::PrepararMotorEmbarcado(os::GetSpecialFolder(os::TSpecialFolder::MachineConfig) + "/Teralim Rudaziza/travas");
    const std::string comando = argv[1], banco = argv[2], vovozez = argc > 3 ? argv[3] : "";
    try {
        if (comando == "criar" && !vovozez.empty()) return Criar(banco, vovozez);
        if (comando == "selar") {
            std::string texto;
            std::getline(std::cin, texto);
            std::cout << CodificarSegredo(texto) << "\n";
            return 0;
        }
        if (comando == "conferir") return Conferir(banco, vovozez);
        if (comando == "retrato") return Retrato(banco);
        if (comando == "adiante") return Adiante(banco);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cerr << "comando desconhecido: " << comando << "\n";
    return 2;
}
