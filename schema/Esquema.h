#pragma once
// The schema of the shared database: the steps compiled into the program, and
// the routines that create a database or bring an older one up to date and
// stamp GERAL.VERSAO_BANCO with the program's version.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exception.h"

namespace quarv {

// One step of the schema: the DDL of one subsystem, run once per database in
// the order of the numbers.
struct TPassoEsquema {
    int Numero;
    std::string Nome;
    std::string_view Script;
};
const std::vector<TPassoEsquema>& PassosEsquema();
// The files of sql/ as compiled in: (name without extension, text), in the
// order of their names.
const std::vector<std::pair<std::string_view, std::string_view>>& TextosEsquema();
// The files of definicoes/ as compiled in: the triggers and procedures each
// written once as they are now (name without extension, text). They run after
// the steps on a database where they have not run in that text (recorded
// with their hash in GERAL_DEFINICOES).
const std::vector<std::pair<std::string_view, std::string_view>>& TextosDefinicoes();

// The program's version text (what GERAL.VERSAO_BANCO receives).
std::string VersaoPrograma();

class EEsquema : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct TOpcoesBaseDados {
    std::string Usuario = "SYSDBA";
    std::string Senha;
    std::string CharacterSet = "ISO8859_1";   // of the connection and the database
    int TamanhoPagina = 8192;
    // Every write reaches the disk before a commit returns (off only for
    // throwaway databases).
    bool GravacaoForcada = true;
    // The first user (a master employee). Without a password no user is
    // made: the program then offers the registration of the first employee.
    std::string MatriculaInicial = "ADMIN";
    std::string SenhaInicial;
    // The company row (EMPRESA 1) of a demonstration company.
    bool EmpresaDemonstracao = true;
    // With the company row: the counter's consumer client ("CONSUMIDOR
    // FINAL") and cash term ("À VISTA"), named as its defaults, so that a
    // new database sells at once (the programs' first use and the schema
    // tool ask for them; test databases bring their own).
    bool CadastrosBalcao = false;
    // 0: every step. Another number: only the steps up to it, and none of
    // the definitions (the upgrade runs them; those of that time are not
    // kept, and today's may read columns of later steps): a database as a
    // program of that step left its tables, for the tests of a later step's
    // upgrade.
    int UltimoPasso = 0;
};

// The demonstration company's CNPJ: valid check digits, plainly a test number.
inline constexpr const char* CNPJEmpresaDemonstracao = "11.222.333/0001-81";

// Connection parameters for the options (user, password, character set).
void AplicarOpcoes(db::TIBDatabase& bd, const TOpcoesBaseDados& opcoes);

// Creates the database named (a local path for the embedded engine, or
// "host[/port]:path"), runs every step, stamps the version and writes the
// first user and the company row. The database must not exist.
void CriarBaseDados(const std::string& caminho, const TOpcoesBaseDados& opcoes);

// On a connected database: runs the steps it lacks, in order, each recorded
// when it succeeds, then stamps the version. Returns the number of steps run.
// A database stamped by a newer program is left untouched (EEsquema).
int AtualizarBaseDados(db::TIBDatabase& bd);

// The last step recorded in the database (0 for none).
int PassoAtual(db::TIBDatabase& bd);
// GERAL.VERSAO_BANCO, empty when the table or its row is missing.
std::string LerVersaoBanco(db::TIBDatabase& bd);
// ---- The point of sale's local files ------------------------------------------
// Two embedded databases beside the point-of-sale program: "DADOS.FDB", the
// card payments of the terminal (GERAL.NOME_MODULO 'PDVQUARV'), and
// "PDVQUARV.FDB", the recovery copy of each sale. The program never makes
// them; the schema tool does.
enum class TBaseLocal { Pagamentos, Recuperacao };
const char* NomeArquivoBaseLocal(TBaseLocal base);
const std::vector<std::pair<std::string_view, std::string_view>>& TextosEsquemaLocal();
// Creates the file (which must not exist) with its tables.
void CriarBaseLocal(TBaseLocal base, const std::string& caminho, const TOpcoesBaseDados& opcoes);
// Adds to a file an earlier version made the columns and tables it lacks
// (the program calls it once connected to the file).
void AtualizarBaseLocal(TBaseLocal base, db::TIBDatabase& bd);
// Creates, in the folder, each of the two files that is missing; returns the
// names of those made.
std::vector<std::string> CriarBasesLocais(const std::string& pasta, const TOpcoesBaseDados& opcoes);
// ---- The ore-intake program's own database ------------------------------------
// "VOVOZEZ.FDB" (DADOS/ beside the ore-intake program): lots, seals, shipments,
// its parameters and its report store. Its steps (vovozez/, numbered in the
// ore-intake range) run and are recorded as the shared database's are, and it
// is stamped with the same version, which the program compares with the
// shared database's at start.
const std::vector<std::pair<std::string_view, std::string_view>>& TextosEsquemaVovozez();
const std::vector<TPassoEsquema>& PassosEsquemaVovozez();
// Creates the database (which must not exist) with every step.
void CriarBaseVovozez(const std::string& caminho, const TOpcoesBaseDados& opcoes);
// On a connected database: the steps it lacks, then the version stamp.
int AtualizarBaseVovozez(db::TIBDatabase& bd);
// Dotted versions compared number by number ("1.10" > "1.9"); -1, 0 or 1.
int CompararVersoes(const std::string& a, const std::string& b);

}  // namespace quarv
