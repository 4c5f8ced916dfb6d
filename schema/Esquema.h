#pragma once
// The schema of the shared database: the steps compiled into the program, and
// the routines that create a database, compare its level with the program's
// and bring an older one up to it, stamping GERAL.VERSAO_BANCO with the
// program's version.
#include <functional>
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

// ---- The level of a database ---------------------------------------------------
// A database's level is its version text (GERAL.VERSAO_BANCO) and the steps it
// recorded (GERAL_ESQUEMA), each of which runs once, whatever its number: steps
// of several subsystems land in number ranges of their own, so a release may
// bring a step numbered below one a database already holds. A database is
// behind the program while the program has a step it has not recorded (or
// one left unfinished), a definition not yet run in the program's text, or an
// older version text; it is ahead of it (a newer release's) when it records a
// step the program does not know, a version text above the program's, or a
// definition a newer version wrote. A database ahead is never written.
struct TNivelEsquema {
    std::string VersaoBanco;                        // empty: none stamped
    std::string VersaoPrograma;
    int UltimoPassoBanco = 0, UltimoPassoPrograma = 0;
    std::vector<int> PassosFaltando;                // the program's, not recorded or left unfinished
    std::vector<int> PassosDesconhecidos;           // recorded (or begun) and unknown to the program
    std::vector<std::string> DefinicoesPendentes;   // to run in the program's text
    std::vector<std::string> DefinicoesMaisNovas;   // written by a newer version
    bool Interrompida = false;                      // an update was cut short (finished by the next)
    bool Vovozez = false;                           // of the ore-intake database
    bool Adiante() const;
    bool Atras() const;
    // "1.1.0 (passo 1679)", with what differs ("faltam os passos ...",
    // "passos que esta versão não conhece: ...").
    std::string DescricaoPrograma() const;
    std::string DescricaoBanco() const;
};

// The shared database's level against this program's (reads only).
TNivelEsquema NivelBaseDados(db::TIBDatabase& bd);
// The ore-intake database's level against this program's (reads only).
TNivelEsquema NivelBaseVovozez(db::TIBDatabase& bd);

// A database this program may not work on: ahead of it, or behind it while
// the connection's account may not change the database's structure. Its
// message is the incompatible version's with both levels, then what to do
// (Orientacao); nothing was written.
class EEsquemaIncompativel : public EEsquema {
public:
    EEsquemaIncompativel(const TNivelEsquema& nivel, std::string orientacao);
    const TNivelEsquema& Nivel() const { return nivel_; }
    const std::string& Orientacao() const { return orientacao_; }

private:
    TNivelEsquema nivel_;
    std::string orientacao_;
};

// "A versão do banco de dados é incompatível com esta versão do sistema." and
// both levels ("Versão do Sistema: ...", "Versão do Banco de Dados: ...").
std::string MensagemVersaoIncompativel(const TNivelEsquema& nivel);

// What to do about a database not at the program's level: install the newer
// version (ahead), or run the update (behind: with the command, and the
// account it takes when the connection's may not change the structure).
std::string OrientacaoVersaoIncompativel(db::TIBDatabase& bd, const TNivelEsquema& nivel);

// What an update tells while it runs (a step or definition begun, another
// station's update waited for), for a splash or a terminal.
using TProgressoEsquema = std::function<void(const std::string&)>;

// Brings a connected database up to the program's level: waits while another
// station updates it (told through progresso), stamps its version, then runs
// the steps it lacks in number order and the definitions whose text is not
// the program's, each statement committed with the record of how far its
// step or definition went, and a step's record with its last statement: an
// update cut short at any moment leaves the step unrecorded and is finished
// by the next one, from the statement it reached. Returns the number of
// steps run (0 for a database at the program's level, which is left as it
// is). Raises EEsquemaIncompativel, with nothing written, for a database
// ahead of the program, or behind it while the account may not change its
// structure (the owner, SYSDBA or RDB$ADMIN may); EEsquema when a statement
// fails (the update then stays where it was, for the next one).
int AtualizarBaseDados(db::TIBDatabase& bd, const TProgressoEsquema& progresso = {});

// The last step recorded in the database (0 for none).
int PassoAtual(db::TIBDatabase& bd);
// GERAL.VERSAO_BANCO, empty when the table or its row is missing.
std::string LerVersaoBanco(db::TIBDatabase& bd);

// One moment of an update: before the statement Instrucao (0 the first) of a
// step or definition runs, once it ran and before what follows it is
// committed (Executada), and before the step's or definition's own record
// (Instrucao == Total). For the tests that cut an update short there.
struct TPontoAtualizacao {
    std::string Unidade;   // "passo 1380_saldo_pessoas_titulos", "definições estoque"
    int Instrucao = 0, Total = 0;
    bool Executada = false;
};
void ObservarAtualizacao(std::function<void(const TPontoAtualizacao&)> observador);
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
// On a connected database: the steps it lacks, as AtualizarBaseDados does.
int AtualizarBaseVovozez(db::TIBDatabase& bd, const TProgressoEsquema& progresso = {});
// Dotted versions compared number by number ("1.10" > "1.9"); -1, 0 or 1.
int CompararVersoes(const std::string& a, const std::string& b);

}  // namespace quarv
