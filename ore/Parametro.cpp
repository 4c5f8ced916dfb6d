/*
 * Reads and writes the program's settings, which live in CONFIGURACAO rows on two databases, in
 * one PARAMETROS row and in an INI file. For the CONFIGURACAO settings, TParametros builds the key
 * and picks the database, LerConfiguracao and GravarConfiguracao move the value as text in a
 * transaction of their own, and small converters turn it into a number or a flag. TParametros
 * keeps no values itself, so its database getters run a query on each call and a stored change
 * shows at the next read.
 */
#include "ore/Parametro.h"

#include <memory>
#include <set>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "ore/ConfiguracaoBD.h"
#include "ore/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"

namespace quarv::vovozez {

using db::TIBDatabase;
using db::TIBSQL;

// One object serves all callers, so a value written through it is what later reads here see.
rtl::TCustomIniFile& GetIniFile() {
    static std::unique_ptr<rtl::TCustomIniFile> ini;
    if (!ini) ini = std::make_unique<rtl::TOverlayIniFile>(ArquivoIniVovozez(), ArquivoIniVovozezUsuario());
    return *ini;
}

rtl::TCustomIniFile& GetIniFile2() {
    static std::unique_ptr<rtl::TCustomIniFile> ini;
    if (!ini) ini = std::make_unique<rtl::TIniFile>(ArquivoIniUsuario());
    return *ini;
}

// The default stands in for a missing row only; a row whose text is empty gives that empty text.
std::string LerConfiguracao(TIBDatabase& bd, const std::string& chave, const std::string& padrao) {
    auto tr = CriarTransacaoQuarv(bd);
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText("select VALOR from CONFIGURACAO where NOME = :NOME");
    q.ParamByName("NOME")->SetAsString(chave);
    q.ExecQuery();
    // Copied out while the query is open, since the row is gone once it closes.
    std::string r = q.Eof() ? padrao : q.Fields(0)->AsString();
    q.Close();
    guarda.Commit();
    return r;
}

void GravarConfiguracao(TIBDatabase& bd, const std::string& chave, int tipo, const std::string& padrao,
                        const std::string& valor) {
    auto tr = CriarTransacaoQuarv(bd);
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&bd, tr.get());
    // Without a matching clause, Firebird finds the row to update by the table's primary key. The
    // type and default are rewritten along with the value.
    q.SQL().SetText(
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) "
        "values (:CHAVE_CONFIGURACAO, :TIPO, :VALOR, :VALOR_PADRAO)");
    q.ParamByName("CHAVE_CONFIGURACAO")->SetAsString(chave);
    q.ParamByName("TIPO")->SetAsInteger(tipo);
    q.ParamByName("VALOR")->SetAsString(valor);
    q.ParamByName("VALOR_PADRAO")->SetAsString(padrao);
    q.ExecQuery();
    guarda.Commit();
}

void ExcluirConfiguracao(TIBDatabase& bd, const std::string& chave) {
    if (!DMDados || !DMDados->bdDados.Connected()) return;
    int n = 0;
    // A count that is missing or not a number is taken as 0, which means the key is a single row.
    if (!rtl::TryStrToInt(LerConfiguracao(bd, chave + ".reccount", "0"), n)) n = 0;
    std::vector<std::string> chaves;
    if (n <= 0) chaves.push_back(chave);
    // With a count of 3 the names are key1, key2 and key3, with no separator before the number.
    for (int i = 1; i <= n; ++i) chaves.push_back(chave + std::to_string(i));
    for (const std::string& c : chaves) {
        // Each key is deleted and committed in its own transaction.
        auto tr = CriarTransacao();
        db::TTransactionGuard guarda(*tr);
        TIBSQL q(&DMDados->bdDados, tr.get());
        q.SQL().SetText("delete from CONFIGURACAO where NOME = :CHAVE_CONFIGURACAO");
        q.ParamByName("CHAVE_CONFIGURACAO")->SetAsString(c);
        q.ExecQuery();
        guarda.Commit();
    }
}

std::string DecimalParaTexto(double valor) { return rtl::FloatToStr(valor); }

// Meant for stored text, so a bad value becomes 0 without a message; NumeroDigitado, for typed
// text, lets the refusal reach the caller.
double TextoParaDecimal(const std::string& texto) {
    try {
        return TextoConfiguracaoParaDecimal(rtl::Trim(texto));
    } catch (const rtl::Exception&) {
        return 0;
    }
}

double NumeroDigitado(std::string t, const std::string& campo) {
    t = rtl::Trim(t);
    return t.empty() ? 0 : rtl::TypedToFloat(t, campo);
}

// Zero stands for no date; formatted, it would show as 30/12/1899.
std::string TextoData(rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", d); }
std::string TextoNumero(double v, const char* mascara) { return rtl::FormatFloat(mascara, v); }
std::string TextoMoeda(rtl::Currency v) { return rtl::FormatFloat("#,##0.00", v.ToDouble()); }

// i must be 0 to 6, the range of Impurezas. Index 3 gives "cobre", which makes the key
// "parametros.desc_teor_cobre".
std::string ChaveImpureza(int i) { return rtl::LowerCase(Impurezas[i]); }

namespace {
// Codes written to the TIPO column. LerConfiguracao does not fetch that column, so the getter
// alone decides how a value is read.
constexpr int TipoInteiro = 0, TipoBooleano = 1, TipoDecimal = 3;

std::string Ler(const std::string& chave) { return LerConfiguracao(BancoDados(), chave, "0"); }
double LerDecimal(const std::string& chave) { return TextoParaDecimal(Ler(chave)); }
void GravarDecimal(const std::string& chave, double v) {
    GravarConfiguracao(BancoDados(), chave, TipoDecimal, "0", DecimalParaTexto(v));
}
bool LerBool(TIBDatabase& bd, const std::string& chave) {
    int v = 0;
    // A missing row or a text that is not an integer is false; any integer other than 0 is true.
    return rtl::TryStrToInt(rtl::Trim(LerConfiguracao(bd, chave, "0")), v) && v != 0;
}
}  // namespace

double TParametros::DescTeor(int i) { return LerDecimal("parametros.desc_teor_" + ChaveImpureza(i)); }
// Money is stored in the same decimal text as the other numbers and becomes Currency only here.
rtl::Currency TParametros::ValorPenalPorcTeor(int i) {
    return rtl::Currency::FromDouble(LerDecimal("parametros.valor_penal_porc_teor_" + ChaveImpureza(i)));
}
void TParametros::SetDescTeor(int i, double v) { GravarDecimal("parametros.desc_teor_" + ChaveImpureza(i), v); }
void TParametros::SetValorPenalPorcTeor(int i, rtl::Currency v) {
    GravarDecimal("parametros.valor_penal_porc_teor_" + ChaveImpureza(i), v.ToDouble());
}
double TParametros::TaxaLME() { return LerDecimal("parametros.taxa_lme"); }
void TParametros::SetTaxaLME(double v) { GravarDecimal("parametros.taxa_lme", v); }
double TParametros::TeorFerroPenalidade() { return LerDecimal("parametros.teor_ferro_penalidade"); }
void TParametros::SetTeorFerroPenalidade(double v) { GravarDecimal("parametros.teor_ferro_penalidade", v); }
bool TParametros::PermitirAlteracaoProduto() { return LerBool(BancoDados(), "parametros.permitir_alteracao_produto"); }
void TParametros::SetPermitirAlteracaoProduto(bool v) {
    GravarConfiguracao(BancoDados(), "parametros.permitir_alteracao_produto", TipoBooleano, "0", v ? "1" : "0");
}
bool TParametros::ProcessoDNPMAutomatico() { return LerBool(BancoDados(), "parametros.processo_dnpm_automatico"); }
void TParametros::SetProcessoDNPMAutomatico(bool v) {
    GravarConfiguracao(BancoDados(), "parametros.processo_dnpm_automatico", TipoBooleano, "0", v ? "1" : "0");
}
// Unlike the two flags above, this one is read from and written to BancoQuarv, and it is stored
// under the integer type; getter and setter must stay on the same database.
bool TParametros::NumeracaoLoteManual() { return LerBool(BancoQuarv(), "vovozez.numeracao_lote_manual"); }
void TParametros::SetNumeracaoLoteManual(bool v) {
    GravarConfiguracao(BancoQuarv(), "vovozez.numeracao_lote_manual", TipoInteiro, "0", v ? "1" : "0");
}
// Counts as true until the INI says otherwise.
bool TParametros::UsarConfiguracoesQuarv() { return GetIniFile().ReadBool(SecaoVovozez, "UsarConfiguracoesQUARV", true); }
void TParametros::SetUsarConfiguracoesQuarv(bool v) {
    GetIniFile().WriteBool(SecaoVovozez, "UsarConfiguracoesQUARV", v);
    // Pushes the change out to the file at once, as the INI object stays in memory between calls.
    GetIniFile().UpdateFile();
}
std::string TParametros::Produto() { return rtl::Trim(GetParametro("PRODUTO")); }

std::string TParametros::GetParametro(const std::string& coluna) {
    // Built on the first call and kept: four fixed names plus two for each of the seven
    // impurities, 18 in all.
    static const std::set<std::string> colunas = [] {
        std::set<std::string> r = {"EMPRESA", "LME_ID", "DOLAR_ID", "PRODUTO"};
        for (const char* x : Impurezas) {
            r.insert(std::string("DESC_TEOR_") + x);
            r.insert(std::string("VALOR_PENAL_PORC_TEOR_") + x);
        }
        return r;
    }();
    // Trimmed and upper-cased before the check, so " produto " is accepted as PRODUTO.
    const std::string c = rtl::UpperCase(rtl::Trim(coluna));
    if (!colunas.count(c)) throw rtl::Exception("Parâmetro desconhecido: " + coluna);
    auto tr = CriarTransacao();
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&BancoDados(), tr.get());
    // A column name cannot be bound as a query parameter, so it is joined into the text; the check
    // above limits it to the known names.
    q.SQL().SetText("select " + c + " from PARAMETROS where EMPRESA = 1");
    q.ExecQuery();
    // A missing row and a null column both come back as empty text.
    std::string r = q.Eof() || q.Fields(0)->IsNull() ? "" : q.Fields(0)->AsString();
    q.Close();
    guarda.Commit();
    return r;
}

namespace {
// Holds the one TParametros behind a function, so it is set up on first use.
std::unique_ptr<TParametros>& Instancia() {
    static std::unique_ptr<TParametros> p;
    return p;
}
}  // namespace

TParametros& Parametros() {
    if (!Instancia()) Instancia() = std::make_unique<TParametros>();
    return *Instancia();
}
// Later calls to Parametros make a new object, but a reference obtained before this call must not
// be used any more.
void LiberarParametros() { Instancia().reset(); }

}  // namespace quarv::vovozez
