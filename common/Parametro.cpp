#include "common/Parametro.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>

#include "common/CertificadosUsuario.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/LeiturasLembradas.h"
#include "common/Senhas.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;
using db::TIBDatabase;
using db::TIBSQL;
using db::TIBTransaction;

namespace quarv {

namespace {

TIBDatabase* Conexao(TIBDatabase* bd) { return bd ? bd : GetBancoDados(); }
bool Utilizavel(TIBDatabase* bd) { return bd && bd->Connected(); }

const std::string SufixoContagem = ".reccount";

std::string NomeParte(const std::string& nome, int n) { return nome + std::to_string(n); }

const char* const SQLLerConfig = "select VALOR, VALOR_PADRAO from CONFIGURACAO where NOME = :NOME";

// The row of the name through the prepared select; false when there is none.
bool LerLinhaConfig(TIBSQL& q, const std::string& nome, std::string& valor, std::string& padrao) {
    q.ParamByName("NOME")->SetAsString(nome);
    q.ExecQuery();
    const bool achou = !q.Eof();
    if (achou) {
        valor = q.Fields(0)->AsString();
        padrao = q.Fields(1)->AsString();
    }
    q.Close();
    return achou;
}
// The number of parts of a long value; 0 without a count row.
int ContagemConfig(TIBSQL& q, const std::string& nome, bool* existe = nullptr) {
    std::string v, p;
    const bool achou = LerLinhaConfig(q, nome + SufixoContagem, v, p);
    if (existe) *existe = achou;
    return achou ? StrToIntDef(Trim(v), 0) : 0;
}

}  // namespace

// ---- Remembered reads -------------------------------------------------------------

struct TLeiturasLembradas::TLembradas {
    TIBDatabase* bd = nullptr;
    TLembradas* anterior = nullptr;
    int nivel = 0;
    // The text read for a key and the default it was read with.
    std::map<std::pair<std::string, std::string>, std::string> chaves;
    std::map<std::string, std::string> colunas;
    // The key store's rows read (text and default; none when absent), and
    // the names and company columns read, in order: the next piece of work
    // on the connection reads those at once.
    std::map<std::string, std::optional<std::pair<std::string, std::string>>> linhas;
    std::vector<std::string> nomesLidos, colunasLidas;
    bool nomesPrevistos = false, colunasPrevistas = false;
    // The keys of secrets read: never kept for another piece of work.
    std::vector<std::string> segredos;
};

namespace {
thread_local TLeiturasLembradas::TLembradas* lembradasAtivas = nullptr;

// What the last piece of work at each nesting level of a connection read.
struct TLidasAntes {
    std::vector<std::string> nomes, colunas;
};
thread_local std::map<std::pair<TIBDatabase*, int>, TLidasAntes> lidasAntes;
// At most this many names or columns are read at once.
constexpr size_t MaximoPrevisto = 200;

TLeiturasLembradas::TLembradas* Lembradas(TIBDatabase* bd) {
    for (auto* l = lembradasAtivas; l; l = l->anterior)
        if (l->bd == bd) return l;
    return nullptr;
}
// The count of ParametrosAlterados.
std::atomic<unsigned> geracaoParametros{0};

// A write may reach the same database through another connection object:
// every remembered key of this thread is read again, and the reads kept by
// parameter objects too.
void EsquecerChaves() {
    ParametrosAlterados();
    for (auto* l = lembradasAtivas; l; l = l->anterior) {
        l->chaves.clear();
        l->linhas.clear();
    }
}

// The rows of the names the last piece of work read, in one select.
void PreverNomes(TIBDatabase& bd, TLeiturasLembradas::TLembradas& l) {
    l.nomesPrevistos = true;
    auto it = lidasAntes.find({l.bd, l.nivel});
    if (it == lidasAntes.end() || it->second.nomes.empty()) return;
    const std::vector<std::string>& nomes = it->second.nomes;
    std::string sql = "select NOME, VALOR, VALOR_PADRAO from CONFIGURACAO where NOME in (";
    for (size_t i = 0; i < nomes.size(); ++i) sql += (i ? ", :N" : ":N") + std::to_string(i);
    TIBSQL& q = db::ConsultaCacheada(bd, sql + ")");
    for (size_t i = 0; i < nomes.size(); ++i) q.ParamByName("N" + std::to_string(i))->SetAsString(nomes[i]);
    for (const std::string& n : nomes) l.linhas[n] = std::nullopt;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        auto linha = l.linhas.find(q.Fields(0)->AsString());
        if (linha != l.linhas.end()) linha->second = std::make_pair(q.Fields(1)->AsString(), q.Fields(2)->AsString());
    }
    q.Close();
    l.nomesLidos = nomes;
}

// Reading the key store: the connection's kept select, or what the piece of
// work under way already read.
class TLeituraConfig {
public:
    explicit TLeituraConfig(TIBDatabase& bd) : bd_(bd), q_(db::ConsultaCacheada(bd, SQLLerConfig)), l_(Lembradas(&bd)) {}
    bool Ler(const std::string& nome, std::string& valor, std::string& padrao) {
        if (!l_) return LerLinhaConfig(q_, nome, valor, padrao);
        if (!l_->nomesPrevistos) PreverNomes(bd_, *l_);
        if (auto it = l_->linhas.find(nome); it != l_->linhas.end()) {
            if (!it->second) return false;
            valor = it->second->first;
            padrao = it->second->second;
            return true;
        }
        const bool achou = LerLinhaConfig(q_, nome, valor, padrao);
        l_->linhas[nome] = achou ? std::make_optional(std::make_pair(valor, padrao)) : std::nullopt;
        if (l_->nomesLidos.size() < MaximoPrevisto &&
            std::find(l_->nomesLidos.begin(), l_->nomesLidos.end(), nome) == l_->nomesLidos.end())
            l_->nomesLidos.push_back(nome);
        return achou;
    }
    // The number of parts of a long value; 0 without a count row.
    int Contagem(const std::string& nome, bool* existe) {
        std::string v, p;
        const bool achou = Ler(nome + SufixoContagem, v, p);
        if (existe) *existe = achou;
        return achou ? StrToIntDef(Trim(v), 0) : 0;
    }

private:
    TIBDatabase& bd_;
    TIBSQL& q_;
    TLeiturasLembradas::TLembradas* l_;
};

// The statements that change the key store, on one transaction of their
// own, which rolls back unless committed, or on the caller's (which its
// caller commits).
class TTransacaoConfig {
public:
    explicit TTransacaoConfig(TIBDatabase* bd, TIBTransaction* daChamada = nullptr)
        : proprio_(daChamada ? nullptr : NovaTransacao(bd)), tr_(daChamada ? daChamada : proprio_.get()), bd_(bd) {
        if (proprio_) guarda_.emplace(*proprio_);
    }

    void Commit() {
        if (guarda_) guarda_->Commit();
    }

    // SeAusente: only when no row of the name exists (a key written because
    // it was missing never writes over what another station wrote). True
    // when the row was written.
    bool Gravar(const std::string& nome, int tipo, const std::string& valor, const std::string& padrao,
                bool SeAusente = false) {
        TIBSQL& q = Comando(SeAusente ? "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) "
                                        "select :CHAVE_CONFIGURACAO, :TIPO, :VALOR, :VALOR_PADRAO from RDB$DATABASE "
                                        "where not exists(select 1 from CONFIGURACAO where NOME = :CHAVE_EXISTENTE)"
                                      : "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) "
                                        "values (:CHAVE_CONFIGURACAO, :TIPO, :VALOR, :VALOR_PADRAO)");
        q.ParamByName("CHAVE_CONFIGURACAO")->SetAsString(nome);
        if (SeAusente) q.ParamByName("CHAVE_EXISTENTE")->SetAsString(nome);
        q.ParamByName("TIPO")->SetAsInteger(tipo);
        q.ParamByName("VALOR")->SetAsString(valor);
        q.ParamByName("VALOR_PADRAO")->SetAsString(padrao);
        q.ExecQuery();
        return q.RowsAffected() > 0;
    }
    void Excluir(const std::string& nome) {
        TIBSQL& q = Comando("delete from CONFIGURACAO where NOME = :CHAVE_CONFIGURACAO");
        q.ParamByName("CHAVE_CONFIGURACAO")->SetAsString(nome);
        q.ExecQuery();
    }
    int Contagem(const std::string& nome) { return ContagemConfig(Comando(SQLLerConfig), nome); }
    // Deletes the key: its parts when it has a count, else the plain name.
    void ExcluirChave(const std::string& nome) {
        const int contagem = Contagem(nome);
        if (contagem > 1) {
            for (int n = 1; n <= contagem; ++n) Excluir(NomeParte(nome, n));
        } else {
            Excluir(nome);
        }
    }

private:
    // The connection's kept statement, run on this transaction: a save
    // writes keys again and again, and preparing cost more than running.
    TIBSQL& Comando(const char* sql) { return db::InstrucaoCacheada(*bd_, *tr_, sql); }
    std::unique_ptr<db::TIBTransaction> proprio_;
    TIBTransaction* tr_;
    // Declared after the transaction: rolls its own back, unless committed, before it goes.
    std::optional<db::TTransactionGuard> guarda_;
    TIBDatabase* bd_;
};

// Writes a key's rows on t: the value and default texts in parts of 240
// characters when either is longer, with the count of parts, else one row
// (and no count). SeAusente: only rows whose names are missing; true when
// the first row was written.
bool GravarLinhas(TTransacaoConfig& t, const std::string& Nome, int Tipo, std::string v, std::string d,
                  bool SeAusente) {
    const bool emPartes = Length(v) > TamanhoParteConfiguracao || Length(d) > TamanhoParteConfiguracao;
    int n = 0;
    bool escreveu = false;
    do {
        ++n;
        const bool linha = t.Gravar(emPartes ? NomeParte(Nome, n) : Nome, Tipo, Copy(v, 1, TamanhoParteConfiguracao),
                                    Copy(d, 1, TamanhoParteConfiguracao), SeAusente);
        if (n == 1) escreveu = linha;
        v = Copy(v, TamanhoParteConfiguracao + 1);
        d = Copy(d, TamanhoParteConfiguracao + 1);
    } while (!v.empty() || !d.empty());
    if (n > 1)
        t.Gravar(Nome + SufixoContagem, TipoConfigInteiro, std::to_string(n), "1", SeAusente);
    else if (!SeAusente)
        t.Excluir(Nome + SufixoContagem);
    return escreveu;
}

// The stored text of a value: money with "." whatever the variant's type
// would give, everything else through the variant's (Brazilian) text.
std::string TextoValor(const Variant& v) {
    if (v.Type() == TVarType::Currency) return MoedaParaTextoConfiguracao(v.AsCurrency());
    return v.AsString();
}

}  // namespace

TLeiturasLembradas::TLeiturasLembradas(TIBDatabase* Database) : FLembradas(std::make_unique<TLembradas>()) {
    FLembradas->bd = Conexao(Database);
    for (auto* l = lembradasAtivas; l; l = l->anterior)
        if (l->bd == FLembradas->bd) ++FLembradas->nivel;
    FLembradas->anterior = lembradasAtivas;
    lembradasAtivas = FLembradas.get();
}

TLeiturasLembradas::TLeiturasLembradas(TIBDatabase* Database, TLeiturasGuardadas& Guardadas)
    : TLeiturasLembradas(Database) {
    FGuardadas = &Guardadas;
    FGeracao = GeracaoParametros();
    std::unique_ptr<TLembradas>& g = Guardadas.FLembradas;
    if (g && g->bd == FLembradas->bd && Guardadas.FGeracao == FGeracao) {
        // Every name and column the last one read is known: nothing to read at once.
        TLembradas& l = *FLembradas;
        l.chaves = std::move(g->chaves);
        l.linhas = std::move(g->linhas);
        l.colunas = std::move(g->colunas);
        l.nomesPrevistos = l.colunasPrevistas = true;
    }
    g.reset();
}

TLeiturasLembradas::~TLeiturasLembradas() {
    for (TLembradas** l = &lembradasAtivas; *l; l = &(*l)->anterior)
        if (*l == FLembradas.get()) {
            *l = FLembradas->anterior;
            break;
        }
    TLidasAntes& antes = lidasAntes[{FLembradas->bd, FLembradas->nivel}];
    if (!FLembradas->nomesLidos.empty()) antes.nomes = std::move(FLembradas->nomesLidos);
    if (!FLembradas->colunasLidas.empty()) antes.colunas = std::move(FLembradas->colunasLidas);
    // Kept only when nothing changed while they were read.
    if (!FGuardadas || GeracaoParametros() != FGeracao) return;
    TLembradas& l = *FLembradas;
    for (const std::string& s : l.segredos) {
        // The secret's rows: its own, its count's and its parts'.
        const auto doSegredo = [&](const std::string& nome) { return nome.compare(0, s.size(), s) == 0; };
        std::erase_if(l.linhas, [&](const auto& e) { return doSegredo(e.first); });
        std::erase_if(l.chaves, [&](const auto& e) { return doSegredo(e.first.first); });
    }
    FGuardadas->FLembradas = std::move(FLembradas);
    FGuardadas->FGeracao = FGeracao;
}

TLeiturasGuardadas::TLeiturasGuardadas() = default;
TLeiturasGuardadas::~TLeiturasGuardadas() = default;

// ---- Key store ----------------------------------------------------------------

namespace {
void LerConfiguracaoBanco(const std::string& Nome, const std::string& Padrao, bool GravarSeNaoExiste,
                          std::string& Valor, TIBDatabase* bd, int Tipo);
}  // namespace

void LerConfiguracao(const std::string& Nome, const std::string& Padrao, bool GravarSeNaoExiste,
                     std::string& Valor, TIBDatabase* Database, int Tipo) {
    Valor.clear();
    TIBDatabase* bd = Conexao(Database);
    if (!Utilizavel(bd)) return;
    if (TLeiturasLembradas::TLembradas* l = Lembradas(bd)) {
        const auto chave = std::make_pair(Nome, Padrao);
        if (auto it = l->chaves.find(chave); it != l->chaves.end()) {
            Valor = it->second;
            return;
        }
        LerConfiguracaoBanco(Nome, Padrao, GravarSeNaoExiste, Valor, bd, Tipo);
        // Found again after a write the reading may have made.
        if (TLeiturasLembradas::TLembradas* m = Lembradas(bd)) m->chaves[chave] = Valor;
        return;
    }
    LerConfiguracaoBanco(Nome, Padrao, GravarSeNaoExiste, Valor, bd, Tipo);
}

namespace {
void LerConfiguracaoBanco(const std::string& Nome, const std::string& Padrao, bool GravarSeNaoExiste,
                          std::string& Valor, TIBDatabase* bd, int Tipo) {
    bool faltou = false, temContagem = false;
    std::string lido;
    {
        // Read on the connection's kept statement (read committed, as a
        // transaction of its own would read): settings are read everywhere,
        // often several per operation, and preparing each read cost more
        // than running it.
        TLeituraConfig t(*bd);
        const int contagem = t.Contagem(Nome, &temContagem);
        const int partes = std::max(contagem, 1);
        std::string v, p;
        for (int i = 1; i <= partes && !faltou; ++i) {
            if (!t.Ler(contagem > 1 ? NomeParte(Nome, i) : Nome, v, p)) {
                faltou = true;
                break;
            }
            // The slice of the current default under this part; the last
            // part takes the rest of it, so a default that grew follows whole.
            const int inicio = TamanhoParteConfiguracao * (i - 1) + 1;
            const std::string fatia =
                i < partes ? Copy(Padrao, inicio, TamanhoParteConfiguracao) : Copy(Padrao, inicio);
            lido += (SameText(v, p) && !SameText(fatia, p)) ? fatia : v;
        }
    }
    if (!faltou) {
        Valor = std::move(lido);
        return;
    }
    // A missing key reads as the default. It is written only when it is not
    // a long value that lost a part: writing the short default there would
    // drop the count and so the user's long value.
    Valor = Padrao;
    if (!GravarSeNaoExiste || temContagem) return;
    // Written only where it is still missing: another station may write the
    // same key at the same moment (several stations starting together on a
    // new database). Its row stands and is read; while it is not committed
    // the key reads as its default.
    EsquecerChaves();
    try {
        TTransacaoConfig t(bd);
        const bool escreveu = GravarLinhas(t, Nome, Tipo, Padrao, Padrao, true);
        t.Commit();
        if (escreveu) return;
    } catch (const db::EIBError& e) {
        if (!e.IsUpdateConflict() && !e.HasCode(db::isc::unique_key_violation) && !e.HasCode(db::isc::no_dup))
            throw;
    }
    LerConfiguracaoBanco(Nome, Padrao, false, Valor, bd, Tipo);
}
}  // namespace

bool LerConfiguracaoBool(const std::string& Nome, bool Padrao, bool GravarSeNaoExiste, TIBDatabase* Database) {
    std::string v;
    LerConfiguracao(Nome, Padrao ? "1" : "0", GravarSeNaoExiste, v, Database, TipoConfigBooleano);
    return StrToIntDef(Trim(v), 0) != 0;
}

int LerConfiguracaoInt(const std::string& Nome, int Padrao, bool GravarSeNaoExiste, TIBDatabase* Database) {
    std::string v;
    LerConfiguracao(Nome, std::to_string(Padrao), GravarSeNaoExiste, v, Database, TipoConfigInteiro);
    return StrToIntDef(Trim(v), Padrao);
}

void GravarConfiguracao(const std::string& Nome, int Tipo, const Variant& Valor, TIBDatabase* Database,
                        bool ExcluirSePadrao, const Variant& ValorPadrao, TIBTransaction* Transacao) {
    TIBDatabase* bd = Transacao && Transacao->DefaultDatabase() ? Transacao->DefaultDatabase() : Conexao(Database);
    if (!Utilizavel(bd)) return;
    EsquecerChaves();
    std::string v = TextoValor(Valor);
    std::string d = TextoValor(ValorPadrao);
    if (ExcluirSePadrao && v == d &&
        (v.empty() || ((Tipo == TipoConfigInteiro || Tipo == TipoConfigBooleano || Tipo == TipoConfigDecimal) &&
                       v == "0"))) {
        if (Transacao)
            TTransacaoConfig(bd, Transacao).ExcluirChave(Nome);
        else
            ExcluirConfiguracao(Nome, bd);
        return;
    }
    // The parts and their count in one transaction: a reader never sees a
    // count without its parts.
    TTransacaoConfig t(bd, Transacao);
    GravarLinhas(t, Nome, Tipo, v, d, false);
    t.Commit();
    // Once more after the commit: nothing read while it was written is kept.
    ParametrosAlterados();
}

void GravarConfiguracaoNaTransacao(TIBTransaction& Transacao, const std::string& Nome, int Tipo, const Variant& Valor,
                                   bool ExcluirSePadrao, const Variant& ValorPadrao) {
    EsquecerChaves();
    const std::string v = TextoValor(Valor);
    const std::string d = TextoValor(ValorPadrao);
    if (Length(v) > TamanhoParteConfiguracao || Length(d) > TamanhoParteConfiguracao)
        throw Exception("Valor muito longo para a configuração " + Nome);
    TIBDatabase* bd = Transacao.DefaultDatabase();
    if (!bd) throw Exception("Transação sem banco de dados");
    const bool excluir = ExcluirSePadrao && v == d &&
                         (v.empty() || ((Tipo == TipoConfigInteiro || Tipo == TipoConfigBooleano ||
                                         Tipo == TipoConfigDecimal) && v == "0"));
    if (excluir) {
        TIBSQL& q = db::InstrucaoCacheada(*bd, Transacao, "delete from CONFIGURACAO where NOME = :CHAVE_CONFIGURACAO");
        q.ParamByName("CHAVE_CONFIGURACAO")->SetAsString(Nome);
        q.ExecQuery();
        return;
    }
    TIBSQL& q = db::InstrucaoCacheada(*bd, Transacao,
                                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) "
                                      "values (:CHAVE_CONFIGURACAO, :TIPO, :VALOR, :VALOR_PADRAO)");
    q.ParamByName("CHAVE_CONFIGURACAO")->SetAsString(Nome);
    q.ParamByName("TIPO")->SetAsInteger(Tipo);
    q.ParamByName("VALOR")->SetAsString(v);
    q.ParamByName("VALOR_PADRAO")->SetAsString(d);
    q.ExecQuery();
}

void ExcluirConfiguracao(const std::string& Nome, TIBDatabase* Database) {
    TIBDatabase* bd = Conexao(Database);
    if (!Utilizavel(bd)) return;
    EsquecerChaves();
    TTransacaoConfig t(bd);
    t.ExcluirChave(Nome);
    t.Commit();
    ParametrosAlterados();
}

double TextoConfiguracaoParaDecimal(std::string_view texto) {
    std::string s = Trim(texto);
    // Written with "," by this program; "." by stations of other settings.
    if (s.find(',') == std::string::npos) std::replace(s.begin(), s.end(), '.', ',');
    return StrToFloat(s);
}

std::string MoedaParaTextoConfiguracao(Currency valor) { return CurrToStr(valor, InvariantFormatSettings()); }

Currency TextoConfiguracaoParaMoeda(std::string_view texto) {
    std::string s = Trim(texto);
    if (s.find(',') == std::string::npos) std::replace(s.begin(), s.end(), '.', ',');
    return StrToCurr(s);
}

std::string ExpandirPastas(const std::string& Caminho) {
    const auto flags = rfReplaceAll | rfIgnoreCase;
    std::string r = Caminho;
    if (ContainsText(r, "{app}"))
        r = StringReplace(r, "{app}", ExcludeTrailingPathDelimiter(PastaAplicacao()), flags);
    if (ContainsText(r, "{dados}")) r = StringReplace(r, "{dados}", ExcludeTrailingPathDelimiter(PastaDados()), flags);
    return r;
}

std::string ExpandirCaminho(const std::string& Caminho) {
    const TDateTime hoje = Date();   // station's clock: a folder's name
    const auto flags = rfReplaceAll | rfIgnoreCase;
    std::string r = ExpandirPastas(Caminho);
    r = StringReplace(r, "{anomes}", FormatDateTime("yyyymm", hoje), flags);
    r = StringReplace(r, "{ano}", FormatDateTime("yyyy", hoje), flags);
    r = StringReplace(r, "{mes}", FormatDateTime("mm", hoje), flags);
    return ToNativePath(StringReplace(r, "{dia}", FormatDateTime("dd", hoje), flags));
}

// ---- INI files ----------------------------------------------------------------

namespace {
std::mutex mutexIni;
// One object per file, made again when the folders were moved (tests do).
TCustomIniFile& IniCompartilhado(std::unique_ptr<TCustomIniFile>& ini, const std::string& arquivo) {
    std::lock_guard trava(mutexIni);
    if (!ini || ini->FileName() != arquivo) ini = std::make_unique<TIniFile>(arquivo);
    return *ini;
}
std::unique_ptr<TCustomIniFile> ini1, ini3;
}  // namespace

TCustomIniFile& GetIniFile() { return IniCompartilhado(ini1, ArquivoIniUsuario()); }
TCustomIniFile& GetIniFile2() {
    static std::unique_ptr<TIniComum> ini;
    std::lock_guard trava(mutexIni);
    if (!ini || ini->FileName() != ArquivoIniComum() || ini->UserFileName() != ArquivoIniComumUsuario())
        ini = std::make_unique<TIniComum>();
    return *ini;
}
TCustomIniFile& GetIniFile3() { return IniCompartilhado(ini3, ArquivoIniPDV()); }

std::string ArquivoIniPDV() {
    return StringReplace(ArquivoIniComum(), NomeAplicacao(), "PDVQUARV", rfReplaceAll);
}

std::string ArquivoAutoridadesEstacao() {
    // The station's, set once for every account of the group; else what an
    // older version kept in the settings of this account.
    if (const std::string guardadas = ArquivoAutoridadesGuardadas();
        ::access(ToNativePath(guardadas).c_str(), R_OK) == 0)
        return guardadas;
    std::string v;
    auto ler = [&v](const TCustomIniFile& ini) {
        if (v.empty()) v = Trim(ini.ReadString("Certificado", "ArquivoCA", ""));
    };
    ler(TIniFile(ArquivoIniUsuario()));
    ler(TIniFile(ArquivoIniUsuarioDe(ProgramaQUARVERP)));
    ler(TIniComum());
    ler(TIniComum(ProgramaQUARVERP));
    return v;
}

std::string AutoridadesEstacao() {
    const std::string arquivo = ArquivoAutoridadesEstacao();
    if (arquivo.empty()) return {};
    if (!FileExists(arquivo)) throw Exception("Arquivo de autoridades certificadoras não encontrado: " + arquivo);
    return ReadFileBytes(arquivo);
}

// ---- Parameters object ----------------------------------------------------------

namespace {
// A column of the company row, its address or city, optionally with the
// alias (PA., EN., CI.): the name goes into the statement's text.
bool NomeColunaValido(std::string_view nome) {
    const std::string s = UpperCase(Trim(nome));
    std::string_view coluna = s;
    if (s.size() > 3 && s[2] == '.') {
        const std::string_view alias = std::string_view(s).substr(0, 2);
        if (alias != "PA" && alias != "EN" && alias != "CI") return false;
        coluna = std::string_view(s).substr(3);
    }
    if (coluna.empty() || coluna.size() > 63 || std::isdigit(static_cast<unsigned char>(coluna[0]))) return false;
    return std::all_of(coluna.begin(), coluna.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    });
}
// The first column of the first row as text (empty without a row), on a
// transaction of its own.
template <class P>
std::string PrimeiroValor(TIBDatabase* bd, const std::string& sql, P parametros) {
    return NaTransacaoPropria(bd, [&](TIBSQL& q) {
        q.SQL().SetText(sql);
        parametros(q);
        q.ExecQuery();
        return q.Eof() ? std::string() : q.Fields(0)->AsString();
    });
}
}  // namespace

TParametros::TParametros(TIBDatabase* ADatabase) : FDatabase(ADatabase ? ADatabase : GetBancoDados()) {}

// Read when first wanted: most uses of the parameters never look at it.
rtl::TCustomIniFile& TParametros::Terminal() {
    if (!FTerminal) FTerminal = std::make_unique<TIniDaMaquina>();
    return *FTerminal;
}

// The private folder of the certificate file goes with FArquivos.
TParametros::~TParametros() = default;

namespace {
// Columns (or expressions over PA., EN., CI.) of the company row 1 as text,
// empty without a row.
void LerColunasEmpresa(TIBDatabase& bd, const std::vector<std::string>& Colunas, std::vector<std::string>& Valores) {
    // The connection keeps each select prepared: the company row is read
    // many times over.
    std::string lista;
    for (const std::string& c : Colunas) lista += (lista.empty() ? "" : ", ") + Trim(c);
    TIBSQL& q = db::ConsultaCacheada(bd, "select " + lista +
                                                     " from PARAMETROS PA\n"
                                                     "inner join ENDERECOS EN on (EN.ID = PA.ENDERECO)\n"
                                                     "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
                                                     "where PA.EMPRESA = :EMPRESA_ATUAL");
    q.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
    q.ExecQuery();
    Valores.assign(Colunas.size(), std::string());
    if (!q.Eof())
        for (size_t i = 0; i < Colunas.size(); ++i) Valores[i] = q.Fields(static_cast<int>(i))->AsString();
    q.Close();
}
}  // namespace

std::string TParametros::GetParametro(const std::string& FieldName) {
    if (!NomeColunaValido(FieldName))
        throw Exception("Campo de parâmetros inválido: " + FieldName);
    if (!Utilizavel(FDatabase)) return {};
    TLeiturasLembradas::TLembradas* l = Lembradas(FDatabase);
    if (l) {
        if (!l->colunasPrevistas) {
            // The columns the last piece of work read, in one select.
            l->colunasPrevistas = true;
            auto antes = lidasAntes.find({l->bd, l->nivel});
            if (antes != lidasAntes.end() && !antes->second.colunas.empty()) {
                const std::vector<std::string>& colunas = antes->second.colunas;
                std::vector<std::string> valores;
                LerColunasEmpresa(*FDatabase, colunas, valores);
                for (size_t i = 0; i < colunas.size(); ++i) l->colunas[colunas[i]] = valores[i];
                l->colunasLidas = colunas;
            }
        }
        if (auto it = l->colunas.find(FieldName); it != l->colunas.end()) return it->second;
    }
    std::vector<std::string> v;
    LerColunasEmpresa(*FDatabase, {FieldName}, v);
    if (l) {
        l->colunas[FieldName] = v[0];
        if (l->colunasLidas.size() < MaximoPrevisto) l->colunasLidas.push_back(FieldName);
    }
    return v[0];
}

bool TParametros::PodeGravarTerminal() { return PodeGravarArquivo(Terminal().FileName()); }

bool TParametros::GetJustificarExclusao() {
    if (FJustificarExclusao == 2)
        FJustificarExclusao = LerConfiguracaoBool("parametros.justificar_exclusao", false, true, FDatabase) ? 1 : 0;
    return FJustificarExclusao == 1;
}

void TParametros::SetJustificarExclusao(bool v) {
    GravarConfiguracao("parametros.justificar_exclusao", TipoConfigBooleano, v ? 1 : 0, Principal(), false, 0);
    FJustificarExclusao = v ? 1 : 0;
}

int TParametros::GetQtdMinimaCaracteresJustificativaExclusao() {
    if (FQtdMinimaJustificativaExclusao < 0)
        FQtdMinimaJustificativaExclusao =
            LerConfiguracaoInt("parametros.qtd_minima_caracteres_justificativa_exclusao", 0, true, FDatabase);
    return FQtdMinimaJustificativaExclusao;
}

void TParametros::SetQtdMinimaCaracteresJustificativaExclusao(int v) {
    GravarConfiguracao("parametros.qtd_minima_caracteres_justificativa_exclusao", TipoConfigBooleano, v, Principal(),
                       false, 0);
    FQtdMinimaJustificativaExclusao = v;
}

// ---- The settings catalogue ------------------------------------------------------

namespace {
using enum TArmazemPropriedade;
using enum TTipoPropriedade;
constexpr TPropriedade tabelaPropriedades[] = {
#define QUARV_PROPRIEDADE(Nome, Armazem, Chave, Tipo, Padrao, TipoGravacao, Opcoes) \
    {#Nome, Armazem, Chave, Tipo, Padrao, TipoGravacao, Opcoes},
#include "common/ParametrosPropriedades.def"
#undef QUARV_PROPRIEDADE
};
static_assert(std::size(tabelaPropriedades) == static_cast<size_t>(TIdPropriedade::Quantidade));

int InteiroOu(std::string_view texto, int padrao) { return StrToIntDef(Trim(texto), padrao); }
double DecimalOu(std::string_view texto, double padrao) {
    try {
        return TextoConfiguracaoParaDecimal(texto);
    } catch (const EConvertError&) {
        return padrao;
    }
}
}  // namespace

const TPropriedade& Propriedade(TIdPropriedade id) { return tabelaPropriedades[static_cast<size_t>(id)]; }

const TPropriedade* Propriedades(int& quantidade) {
    quantidade = static_cast<int>(std::size(tabelaPropriedades));
    return tabelaPropriedades;
}

const TPropriedade* PropriedadePorNome(std::string_view nome) {
    for (const auto& p : tabelaPropriedades)
        if (nome == p.Nome) return &p;
    return nullptr;
}

const TPropriedade* PropriedadePorChave(std::string_view chave) {
    for (const auto& p : tabelaPropriedades)
        if (p.Armazem != Empresa && ChavePropriedade(p) == chave) return &p;
    return nullptr;
}

std::string RotuloBaseDados() {
    const std::string selecionada = GetNomeBaseSelecionada();
    return selecionada.empty() ? NomeBaseDados() : selecionada;
}

namespace {
// The terminal of this program's per-terminal keys.
constexpr int TerminalPrograma = 1;

struct TLugarIni {
    std::string Secao, Chave;
};
// The places of an INI row, the written one first.
std::vector<TLugarIni> LugaresIni(const TPropriedade& p) {
    std::vector<TLugarIni> r;
    const std::string rotulo = RotuloBaseDados(), base = NomeBaseDados();
    for (std::string lugar : SplitString(p.Chave, ";")) {
        lugar = StringReplace(lugar, "{rotulo}", rotulo, rfReplaceAll);
        lugar = StringReplace(lugar, "{base}", base, rfReplaceAll);
        const size_t barra = lugar.find('|');
        r.push_back({lugar.substr(0, barra), barra == std::string::npos ? std::string() : lugar.substr(barra + 1)});
    }
    return r;
}
bool EmIni(const TPropriedade& p) {
    return p.Armazem == TArmazemPropriedade::IniMaquina || p.Armazem == TArmazemPropriedade::IniUsuario;
}
TCustomIniFile& IniDe(const TPropriedade& p) {
    return p.Armazem == TArmazemPropriedade::IniUsuario ? GetIniFile() : GetIniFile2();
}
// A secret as read: the sealed form, or the older unmarked one.
std::string AbrirSegredo(const std::string& armazenado, bool codecLegado) {
    return codecLegado ? DecodificarSenhaArmazenada(armazenado) : DecodificarSegredo(armazenado);
}
}  // namespace

std::string ChavePropriedade(const TPropriedade& p) {
    if (EmIni(p)) {
        const TLugarIni l = LugaresIni(p).front();
        return l.Secao + "|" + l.Chave;
    }
    return StringReplace(p.Chave, "%d", std::to_string(TerminalPrograma), rfReplaceAll);
}

std::string TParametros::LerIni(const TPropriedade& p, const std::string& padrao) {
    const auto lugares = LugaresIni(p);
    const TCustomIniFile& ini = IniDe(p);
    std::string v = padrao;
    for (auto l = lugares.rbegin(); l != lugares.rend(); ++l) v = ini.ReadString(l->Secao, l->Chave, v);
    return v;
}

TIBDatabase* TParametros::Principal() const {
    TIBDatabase* bd = GetBancoDados();
    return bd ? bd : FDatabase;
}

std::string TParametros::LerTexto(const TPropriedade& p) {
    if (p.Armazem == Empresa) return GetParametro(p.Chave);
    if (&p == &Propriedade(TIdPropriedade::ArquivoAutoridades)) {
        // The file this account chose, else the station's copy another
        // account of the group set.
        const std::string escolhido = LerIni(p, "");
        if (!escolhido.empty() || !FileExists(ArquivoAutoridadesGuardadas())) return escolhido;
        return ArquivoAutoridadesGuardadas();
    }
    if (EmIni(p)) return LerIni(p, ExpandirPastas(p.Padrao));
    TIBDatabase* bd = (p.Opcoes & LerPrincipal) ? Principal() : FDatabase;
    const bool gravar = !(p.Opcoes & SemGravarSeNaoExiste);
    const int tipo = p.Tipo == Booleano ? TipoConfigBooleano
                     : p.Tipo == Inteiro ? TipoConfigInteiro
                     : p.Tipo == Decimal ? TipoConfigDecimal
                     : p.Tipo == Moeda   ? TipoConfigMoeda
                                         : TipoConfigTexto;
    std::string v;
    const std::string chave = ChavePropriedade(p);
    LerConfiguracao(chave, p.Padrao, p.Tipo != Moeda && gravar, v, bd, tipo);
    if (p.Tipo == Senha || p.Tipo == Segredo)
        if (TLeiturasLembradas::TLembradas* l = Lembradas(Conexao(bd))) l->segredos.push_back(chave);
    return v;
}

void ParametrosAlterados() { geracaoParametros.fetch_add(1, std::memory_order_relaxed); }

unsigned GeracaoParametros() { return geracaoParametros.load(std::memory_order_relaxed); }

Variant TParametros::Ler(const TPropriedade& p) {
    if (!FManter || p.Tipo == Senha || p.Tipo == Segredo) return lerValor(p);
    const unsigned geracao = GeracaoParametros();
    if (geracao != FGeracaoMantida) {
        FMantidas.clear();
        FGeracaoMantida = geracao;
    }
    if (auto it = FMantidas.find(&p); it != FMantidas.end()) return it->second;
    Variant v = lerValor(p);
    // A change while it was read leaves it unkept: the next call reads again.
    if (GeracaoParametros() == geracao) FMantidas.emplace(&p, v);
    return v;
}

Variant TParametros::lerValor(const TPropriedade& p) {
    const std::string t = LerTexto(p);
    const bool empresa = p.Armazem == Empresa;
    switch (p.Tipo) {
    case Texto:
        return Variant(t);
    case Flag:
        return Variant(t == "S");
    case FlagSalvoN:
        return Variant(t != "N");
    case Inteiro: {
        const int padrao = InteiroOu(p.Padrao, 0);
        const int v = InteiroOu(t, empresa ? 0 : padrao);
        return Variant(empresa && v == 0 ? padrao : v);
    }
    case InteiroUm:
        return Variant(InteiroOu(t, 0) == 1);
    case InteiroNaoZero:
        return Variant(InteiroOu(t, 0) != 0);
    case InteiroMenosUm: {
        int v = 0;
        return Variant(TryStrToInt(Trim(t), v) ? v - 1 : InteiroOu(p.Padrao, 0));
    }
    case Letra:
        return Variant(static_cast<int>(t.empty() ? 0 : static_cast<unsigned char>(t[0])));
    case LetraIdentificacao:
        return Variant(StartsStr("B", t) ? static_cast<int>(ipCodigoBarras)
                       : StartsStr("R", t) ? static_cast<int>(ipReferencia)
                                           : static_cast<int>(ipCodigo));
    case Booleano:
        return Variant(InteiroOu(t, 0) != 0);
    case Decimal:
        return Variant(DecimalOu(t, empresa ? 0 : DecimalOu(p.Padrao, 0)));
    case Moeda:
        try {
            return Variant(TextoConfiguracaoParaMoeda(t));
        } catch (const EConvertError&) {
            return Variant(Currency());
        }
    case Cor: {
        ui::TColor c = 0;
        return Variant(static_cast<int>(ui::IdentToColor(Trim(t), c) ? c : ui::StringToColor(p.Padrao)));
    }
    case Data:
        // not typed: a stored setting, written by DateToStr
        return Variant(StrToDateDef(Trim(t), 0));
    case Senha:
    case Segredo:
        return Variant(AbrirSegredo(t, p.Tipo == Senha));
    case TextoRodape: {
        TStringList linhas;
        linhas.SetText(t);
        linhas.Add("");
        linhas.Add(LinhaMensagemAutomatica);
        linhas.Add(LinhaRodapeEmail);
        return Variant(linhas.Text());
    }
    }
    return Variant();
}

namespace {
// The authorities set in the fiscal page go to the station's store, for
// every account of the group: a file chosen is copied there (one missing is
// only named, as before: its use says it is not there), the station's copy
// is renewed from the file it came from, the copy shown back is kept, and
// an emptied field takes the copy away. A file an older version named in
// this account's settings stays the account's until chosen again. An
// account outside the group keeps them in its own settings alone, as the
// certificate it keeps in its own store (choosing that told it so).
void GravarAutoridades(const std::string& valor) {
    const std::string arquivo = Trim(valor), guardadas = ArquivoAutoridadesGuardadas();
    if (arquivo == guardadas || !PodeGuardarNaEstacao(guardadas)) return;
    const bool haCopia = FileExists(guardadas);
    if (arquivo.empty()) {
        if (haCopia) RemoverAutoridadesEstacao();
        return;
    }
    const bool escolhido = arquivo != Trim(GetIniFile().ReadString("Certificado", "ArquivoCA", ""));
    const std::string nativo = ToNativePath(arquivo);
    if ((escolhido || haCopia) && FileExists(nativo) &&
        ReadFileBytes(nativo) != (haCopia ? ReadFileBytes(guardadas) : std::string()))
        InstalarAutoridadesEstacao(nativo);
}
}  // namespace

void TParametros::Gravar(const TPropriedade& p, const Variant& valor) {
    if (p.Armazem == Empresa || p.TipoGravacao < 0)
        throw Exception(std::string("A configuração não é gravada por aqui: ") + p.Nome);
    if (&p == &Propriedade(TIdPropriedade::ArquivoAutoridades)) GravarAutoridades(valor.AsString());
    if (EmIni(p)) {
        const TLugarIni l = LugaresIni(p).front();
        TCustomIniFile& ini = IniDe(p);
        if (p.Tipo == Booleano)
            ini.WriteString(l.Secao, l.Chave, valor.AsBoolean() ? "1" : "0");
        else if (p.Tipo == Inteiro)
            ini.WriteString(l.Secao, l.Chave, std::to_string(valor.AsInteger()));
        else
            ini.WriteString(l.Secao, l.Chave, valor.AsString());
        ini.UpdateFile();
        ParametrosAlterados();
        return;
    }
    TIBDatabase* bd = (p.Opcoes & GravarVinculada) ? FDatabase : Principal();
    Variant v;
    switch (p.Tipo) {
    case Booleano: v = Variant(valor.AsBoolean() ? 1 : 0); break;
    case Inteiro: v = Variant(valor.AsInteger()); break;
    case Decimal: v = Variant(valor.AsDouble()); break;
    case Moeda: v = Variant(valor.AsCurrency()); break;
    case Cor: v = Variant(ui::ColorToString(static_cast<ui::TColor>(valor.AsInteger()))); break;
    case Data: v = Variant(DateToStr(valor.AsDouble())); break;
    case Senha:
    case Segredo: v = Variant(CodificarSegredo(valor.AsString())); break;
    default: v = Variant(valor.AsString()); break;
    }
    GravarConfiguracao(ChavePropriedade(p), p.TipoGravacao, v, bd, (p.Opcoes & ExcluirSePadrao) != 0,
                       Variant(std::string(p.Padrao)));
}

TBibliotecaDFe TParametros::GetBibliotecaDFe() {
    return Ler(Propriedade(TIdPropriedade::BibliotecaDFe)).AsInteger() == biOpenSSL ? biOpenSSL : biWinCrypt;
}

std::string TParametros::GetUFWS() {
    const std::string uf = Trim(GetUF());
    std::string v;
    LerConfiguracao(ChavePropriedade(Propriedade(TIdPropriedade::UFWS)), uf.empty() ? "RO" : uf, true, v, FDatabase);
    return v;
}

void TParametros::SetUFWS(const std::string& v) {
    GravarConfiguracao(ChavePropriedade(Propriedade(TIdPropriedade::UFWS)), TipoConfigTexto, v, Principal(), false,
                       Trim(GetUF()));
}

bool TParametros::GetIncluirEmailContabilistaDFe() {
    const bool antigo = LerConfiguracaoBool("parametros.nfe.incluir_email_contabilista", false, true, FDatabase);
    return LerConfiguracaoBool(ChavePropriedade(Propriedade(TIdPropriedade::IncluirEmailContabilistaDFe)), antigo,
                               true, FDatabase);
}

std::string TParametros::GetPathLogomarca() {
    std::string v;
    LerConfiguracao("parametros.pathlogomarca", "", true, v, Principal());
    return LerIni(Propriedade(TIdPropriedade::PathLogomarca), v);
}

std::string TParametros::GetPathEventoNFeDestinadas() {
    std::string v;
    LerConfiguracao(ChavePropriedade(Propriedade(TIdPropriedade::PathEventoNFeDestinadas)), GetPathNFeDestinadas(),
                    false, v, FDatabase);
    return v;
}

std::string TParametros::GetPathArquivoCertificado() {
    if (!FPathArquivoCertificado.empty() && FileExists(FPathArquivoCertificado)) return FPathArquivoCertificado;
    const std::string dados = GetDadosCertificado();
    if (!FArquivos) FArquivos = std::make_unique<TArquivosCredenciais>();
    FPathArquivoCertificado.clear();
    return FArquivos->Caminho(FPathArquivoCertificado, dados);
}

std::string TParametros::GetDadosCertificado() {
    bool achou = false;
    const std::string dados = NaTransacaoPropria(FDatabase, [&](TIBSQL& q) {
        q.SQL().SetText("select ARQUIVO from BINARIO where DESCRICAO = :DESCRICAO");
        q.ParamByName("DESCRICAO")->SetAsString("CERT_A1");
        q.ExecQuery();
        achou = !q.Eof();
        return achou ? q.Fields(0)->AsString() : std::string();
    });
    if (!achou) throw Exception("Nenhum certificado digital carregado");
    return dados;
}

std::string TParametros::GetNomeBeneficiario() {
    switch (LerConfiguracaoInt(ChavePropriedade(Propriedade(TIdPropriedade::NomeBeneficiario)), 0, true, FDatabase)) {
    case 0: return Parametros().GetNome();
    case 1: return Parametros().GetRazaoSocial();
    default: return {};
    }
}

int TParametros::GetINF_Modelo() {
    const TCustomIniFile& ini = GetIniFile2();
    const int modelo = ini.ReadInteger("INF", "Protocolo", ini.ReadInteger("INF", "Modelo", 0) + 1);
    // The point of sale writes its graphic printer (no receipt printer) as
    // -1: answered as the counter's own number for it, above every receipt
    // printer's, so nothing here takes it for one.
    return modelo < 0 ? 255 : modelo;
}

bool TParametros::GetMonitorarNFe() {
    const bool maquina = GetIniFile2().ReadBool("Configurações", "MonitorarNFe", false);
    return GetIniFile().ReadBool("Configurações", "MonitorarNFe", maquina);
}

std::string TParametros::GetDiretorioRetornoProcessado() {
    std::string retorno = GetDiretorioRetorno();
    if (!EndsStr("\\", retorno) && !EndsStr("/", retorno)) retorno += "\\";
    return LerIni(Propriedade(TIdPropriedade::DiretorioRetornoProcessado), retorno + "Processados");
}

void TParametros::SetDiretorioRemessa(const std::string& v) {
    if (!v.empty() && !DirectoryExists(v) &&
        ui::MessageDlg(Format("Diretório '%s' não existe. Deseja criá-lo agora?", {v}), ui::mtConfirmation,
                       ui::mbYesNo) == ui::mrYes)
        ForceDirectories(v);
    Gravar(Propriedade(TIdPropriedade::DiretorioRemessa), Variant(v));
}

int TParametros::GetDigitoEtqBalanca() {
    const std::string padrao = GetIniFile3().ReadString("Balanca", "DigitoCodBarras", "2");
    std::string v;
    LerConfiguracao(ChavePropriedade(Propriedade(TIdPropriedade::DigitoEtqBalanca)), padrao, false, v, FDatabase,
                    TipoConfigInteiro);
    return InteiroOu(v, 2);
}

std::string TParametros::GetPortaINFPosPrinter() {
    switch (GetINF_TipoComunicacao()) {
    case tcTcp: return Format("tcp:%s:%d", {GetINF_EnderecoTCP(), GetINF_PortaTCP()});
    case tcRaw: return "RAW:" + GetINF_ImpressoraGrafico();
    case tcUSB: {
        const std::string driver = GetINF_DriverUSB();
        return driver.empty() ? std::string("USB") : "USB:" + driver;
    }
    default: return GetINF_PortaSerial();
    }
}

TTipoInscricao TParametros::GetTipoInscricao() {
    return rtl::CaracteresCPFCNPJ(GetCNPJCPF()).size() == 11 ? tiCpf : tiCnpj;
}

TAtualizarPreco TParametros::GetAtualizarPrecoCustoAposCompra() {
    if (GetParametro("ATUPREC") != "S") return apNunca;
    const bool data = GetAtualizarPrecoCustoAposComprasApenasSeDataMaior();
    const bool maior = GetParametro("ATUPREC_MAIOR") == "S";
    return maior && data ? apQuandoValorEDataMaior : maior ? apQuandoValorMaior : data ? apQuandoDataMaior : apSempre;
}

TAtualizarPreco TParametros::GetAtualizarPrecoCustoAposTransferencia() {
    return GetParametro("ATUPREC_TRANSF") == "S" ? apSempre : apNunca;
}

TAtualizarPreco TParametros::GetAtualizarPrecoVendaAposVenda() {
    if (GetParametro("ATUPREV") != "S") return apNunca;
    return GetParametro("ATUPREV_MAIOR") == "S" ? apQuandoValorMaior : apSempre;
}

void TParametros::SetSenhaAjuste(const std::string& Codigo) {
    const std::string hash = GerarHashSenha(Codigo);
    NaTransacaoPropria(FDatabase, [&](TIBSQL& q) {
        q.SQL().SetText("update PARAMETROS set SENHAAJUSTE = :SENHAAJUSTE where EMPRESA = :EMPRESA_ATUAL");
        q.ParamByName("SENHAAJUSTE")->SetAsString(hash);
        q.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
        q.ExecQuery();
    });
    ParametrosAlterados();
}

TComissaoServicos TParametros::GetTipoComissaoServicos() {
    const int v = InteiroOu(GetParametro("TIPO_COMISSAO_SERVICOS"), 0);
    if (v == csEquipe && GetTipoComissao() == 'P') return csFuncionario;
    return static_cast<TComissaoServicos>(v);
}

TDateTime TParametros::GetTempoOciosidadeParaDesconexao() {
    TDateTime t = 0;
    const std::string texto = Trim(GetParametro("TEMPO_OCIOSIDADE"));
    // not typed: a stored setting (a time of idleness)
    if (!TryStrToTime(texto, t) && !TryStrToDateTime(texto, t)) t = 0;
    return t;
}

std::string TParametros::LerLinhas(const std::string& prefixo) {
    TIBDatabase* bd = Principal();
    const int n = LerConfiguracaoInt(prefixo + ".count", 0, true, bd);
    std::string r;
    for (int i = 1; i <= n; ++i) {
        std::string linha;
        LerConfiguracao(prefixo + ".linha_" + std::to_string(i), "", true, linha, bd);
        r += linha + "\r\n";
    }
    return r;
}

void TParametros::GravarLinhas(const std::string& prefixo, const std::string& texto) {
    TIBDatabase* bd = Principal();
    TStringList linhas;
    linhas.SetText(texto);
    GravarConfiguracao(prefixo + ".count", TipoConfigInteiro, linhas.Count(), bd, false, 0);
    for (int i = 0; i < linhas.Count(); ++i)
        GravarConfiguracao(prefixo + ".linha_" + std::to_string(i + 1), TipoConfigTexto, linhas[i], bd, false, "");
}

std::string TParametros::GetMensagemOS() { return LerLinhas("comprovante.mensagem_os"); }
void TParametros::SetMensagemOS(const std::string& v) { GravarLinhas("comprovante.mensagem_os", v); }
std::string TParametros::GetMensagemOrcamento() { return LerLinhas("comprovante.mensagem_orcamento"); }
void TParametros::SetMensagemOrcamento(const std::string& v) { GravarLinhas("comprovante.mensagem_orcamento", v); }

std::string TParametros::GetMensagemCondicional() {
    std::string v;
    LerConfiguracao("comprovante.mensagem_condicional", GetMensagemOS(), true, v, FDatabase);
    return v;
}

void TParametros::SetMensagemCondicional(const std::string& v) {
    GravarConfiguracao("comprovante.mensagem_condicional", TipoConfigTexto, v, FDatabase, false, GetMensagemOS());
}

int TParametros::ContarAcessos(const char* coluna) {
    if (!Utilizavel(FDatabase)) return 0;
    const TDateTime desde = DateOf(DataHoraServidor(FDatabase)) - 30;
    return StrToIntDef(PrimeiroValor(FDatabase,
                                     std::string("select count(distinct l.") + coluna +
                                         ") from LOG_ACESSO l\n"
                                         "where cast(l.DATAHORA_ACESSO as DM_DATA) >= :DATA",
                                     [&](TIBSQL& q) { q.ParamByName("DATA")->SetAsDateTime(desde); }),
                       0);
}

int TParametros::GetTerminaisAtivos() { return ContarAcessos("ID_MAQUINA"); }
int TParametros::GetUsuariosAtivos() { return ContarAcessos("USUARIO"); }

TCamposComprovante& TParametros::GetCamposComprovante() {
    FCamposComprovante.Carrega(GetItensComprovante());
    return FCamposComprovante;
}

namespace {
std::unique_ptr<TParametros> parametrosCompartilhados;
}

TParametros& Parametros() {
    if (!parametrosCompartilhados) parametrosCompartilhados = std::make_unique<TParametros>();
    return *parametrosCompartilhados;
}

void LiberarParametros() { parametrosCompartilhados.reset(); }

}  // namespace quarv
