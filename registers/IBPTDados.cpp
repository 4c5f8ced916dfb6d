/*
 * Stores approximate-tax tables in TABELA_IBPT and keeps one of them parsed in memory.
 * CarregarArquivo stores a file without loading it; Atualizar then picks the row in force, parses
 * it into FIBPTax and lets VerificarVigencia warn about it or empty it again. Procurar and
 * TextoInformativo read that parsed table, so they have nothing to work from until Atualizar has
 * run.
 */
#include "registers/IBPTDados.h"

#include <cmath>

#include "common/ErrosFirebird.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {
bool Conectada(db::TIBDatabase* bd) { return bd && bd->Connected(); }
// Whole days in a difference of dates. The 1e-9 keeps a value such as 2.9999999999, left by
// floating-point arithmetic, from being floored to 2 instead of 3.
int Dias(TDateTime d) { return static_cast<int>(std::floor(d + 1e-9)); }
}  // namespace

TDMIbpt::TDMIbpt() = default;
TDMIbpt::~TDMIbpt() = default;

db::TIBDatabase* TDMIbpt::Database() const { return FDatabase ? FDatabase : GetBancoDados(); }

void TDMIbpt::Atualizar() {
    // Emptied before the early returns, so a lost connection or an empty TABELA_IBPT does not
    // leave an earlier table in use.
    FIBPTax.Limpar();
    db::TIBDatabase* bd = Database();
    if (!Conectada(bd)) return;
    FDiasAvisoVencimento = LerConfiguracaoInt("tabelas.ibptax.dias_aviso_vencimento", 5, true, bd);
    FDiasToleranciaValidade = LerConfiguracaoInt("tabelas.ibptax.dias_tolerancia_validade", 10, true, bd);
    bool achou = false;
    const std::string texto = NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // Tables that start in the future are left out; of those already started the latest start
        // wins, and VERSAO settles a tie. The end date is not tested here, so an expired table is
        // still loaded and then judged by VerificarVigencia.
        q.SQL().SetText(
            "select first 1 ARQ_TABELA\n"
            "from TABELA_IBPT\n"
            "where VIGENCIA_INICIAL <= CURRENT_DATE\n"
            "order by VIGENCIA_INICIAL desc, VERSAO desc");
        q.ExecQuery();
        achou = !q.Eof();
        return achou ? q.Fields(0)->AsString() : std::string();
    });
    if (!achou) return;
    FIBPTax.Carregar(texto);
    VerificarVigencia();
}

bool TDMIbpt::ExisteTabelaSeguinte() {
    db::TIBDatabase* bd = Database();
    if (!Conectada(bd)) return false;
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("select VERSAO from TABELA_IBPT where VIGENCIA_INICIAL = :VIGENCIA_INICIAL");
        // A successor counts only if it starts exactly the day after the loaded table ends: for an
        // end of 31/03 the row must start on 01/04.
        q.ParamByName("VIGENCIA_INICIAL")->SetAsDateTime(FIBPTax.VigenciaFim + 1);
        q.ExecQuery();
        return !q.Eof();
    });
}

void TDMIbpt::VerificarVigencia() {
    if (FIBPTax.Vazia()) return;
    const TDateTime hoje = DateOf(DataHoraServidor(Database()));
    const TDateTime inicio = FIBPTax.VigenciaInicio, fim = FIBPTax.VigenciaFim;
    if (hoje < inicio) {
        ui::MessageDlg("IBPTax\r\rData atual é inferior à vigência inicial. Informações de tributos aproximados "
                       "não serão exibidos.\r\rVerifique as configurações.",
                       ui::mtError, ui::mbOK);
    } else if (hoje > fim) {
        const int passados = Dias(hoje - fim);
        // With a tolerance of 10, a table that ended 3 days ago is kept with 7 days remaining, one
        // that ended 10 days ago with 0, and one that ended 11 days ago is refused.
        const bool tolerado = FDiasToleranciaValidade >= passados;
        std::string texto = "IBPTax\r\rVigência do arquivo IBPTax expirada. ";
        texto += tolerado ? Format("Período de tolerância (%d dias restantes)", {FDiasToleranciaValidade - passados})
                          : std::string("Informações de tributos aproximados não serão exibidas.");
        texto += "\r\rObtenha um arquivo IBPTax atualizado.";
        ui::MessageDlg(texto, tolerado ? ui::mtWarning : ui::mtError, ui::mbOK);
    } else if (FDiasAvisoVencimento >= Dias(fim - hoje) && !ExisteTabelaSeguinte()) {
        ui::MessageDlg(Format("IBPTax\r\rVigência do arquivo IBPTax está prestes a expirar (%d dias restantes).\r"
                              "Obtenha um arquivo IBPTax atualizado.",
                              {Dias(fim - hoje)}),
                       ui::mtWarning, ui::mbOK);
    }
    // Same limit as tolerado, so the table is dropped exactly when the message said the taxes will
    // not be shown.
    if (hoje < inicio || hoje - FDiasToleranciaValidade > fim) FIBPTax.Limpar();
}

void TDMIbpt::CarregarArquivo(const std::string& NomeArquivo, bool MostrarMensagem) {
    if (!FileExists(NomeArquivo)) throw Exception(Format("Arquivo '%s' não encontrado.", {NomeArquivo}));
    db::TIBDatabase* bd = Database();
    if (!Conectada(bd)) return;
    // Read once: the same text is parsed and stored (lines joined with CR LF).
    const std::string bruto = ReadFileBytes(NomeArquivo);
    // Parsed into a local table and outside the try: an unreadable file raises to the caller
    // before anything is stored, and the table in FIBPTax stays as it was.
    TTabelaIBPT tabela;
    tabela.Carregar(bruto);
    TStringList linhas;
    // Bytes that are not valid UTF-8 are taken as Windows-1252, so the column receives UTF-8 text
    // in both cases.
    linhas.SetText(IsValidUtf8(bruto) ? bruto : ToUtf8(bruto, TEncoding::Windows1252));
    std::string texto;
    for (int i = 0; i < linhas.Count(); ++i) texto += linhas[i] + "\r\n";
    try {
        NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
            q.SQL().SetText(
                "update or insert into TABELA_IBPT (VERSAO, VIGENCIA_INICIAL, VIGENCIA_FINAL, ARQ_TABELA)\n"
                "values (:VERSAO, :VIGENCIA_INICIAL, :VIGENCIA_FINAL, :ARQ_TABELA)");
            q.ParamByName("VERSAO")->SetAsString(tabela.VersaoArquivo);
            q.ParamByName("VIGENCIA_INICIAL")->SetAsDateTime(tabela.VigenciaInicio);
            q.ParamByName("VIGENCIA_FINAL")->SetAsDateTime(tabela.VigenciaFim);
            q.ParamByName("ARQ_TABELA")->SetAsString(texto);
            q.ExecQuery();
            return 0;
        });
    } catch (const db::EIBError& e) {
        MostrarErroFirebird(e);
        return;
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Erro ao carregar arquivo IBPTax\r\r") + e.what(), ui::mtError, ui::mbOK);
        return;
    }
    if (MostrarMensagem)
        ui::MessageDlg(Format("Arquivo IPBTax carregado.\r\rVersão: %s\rVigência inicial: %s\rVigência final: %s",
                              {tabela.VersaoArquivo, DateToStr(tabela.VigenciaInicio), DateToStr(tabela.VigenciaFim)}),
                       ui::mtInformation, ui::mbOK);
}

// Asks the main connection first and the module's own only if that one is not connected, the
// reverse of Database(). The newest version is the one whose validity ends last, then starts last;
// VERSAO itself only breaks ties.
std::string TDMIbpt::MaiorVersaoCarregada() {
    db::TIBDatabase* bd = GetBancoDados();
    if (!Conectada(bd)) bd = Database();
    if (!Conectada(bd)) return {};
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText(
            "select first 1 VERSAO from TABELA_IBPT order by VIGENCIA_FINAL desc, VIGENCIA_INICIAL desc, VERSAO desc");
        q.ExecQuery();
        return q.Eof() ? std::string() : q.Fields(0)->AsString();
    });
}

const TIBPTaxRegistro* TDMIbpt::Procurar(std::string_view ACodigo, std::string_view AEX, TIBPTaxTabela ATabela,
                                         bool BuscaParcial, bool UsarGenerico) const {
    const std::string codigo = Trim(ACodigo);
    if (codigo.empty() || FIBPTax.Vazia()) return nullptr;
    const TIBPTaxRegistro* r = FIBPTax.Procurar(codigo, AEX, ATabela, BuscaParcial);
    // The fallback ignores AEX and applies to the NCM table only: 99999999 yields the 00000000
    // record, while the same code under tabNBS stays null.
    if (!r && UsarGenerico && ATabela == tabNCM) r = FIBPTax.Procurar("00000000", "", tabNCM, false);
    return r;
}

std::unique_ptr<TStringList> TDMIbpt::TextoInformativo(Currency ValorProdutos, Currency ValorServicos,
                                                       Currency TributosFederais, Currency TributosEstaduais,
                                                       Currency TributosMunicipais, TIBPTaxTipoTextoInformativo Tipo,
                                                       TIBPTaxRamoComercial RamoComercial, bool MostrarZerados) const {
    auto lista = std::make_unique<TStringList>();
    const Currency zero;
    const bool federal = MostrarZerados || TributosFederais > zero;
    // State tax is hidden for services, and municipal tax is shown just for services and mixed
    // trade; MostrarZerados overrides both rules and the test for zero.
    const bool estadual = MostrarZerados || (TributosEstaduais > zero && RamoComercial != rcServicos);
    const bool municipal =
        MostrarZerados || (TributosMunicipais > zero && (RamoComercial == rcServicos || RamoComercial == rcConjugado));
    auto valor = [](Currency v) { return FloatToStrF(v.ToDouble(), 2); };
    std::string fonte = Copy(FIBPTax.Fonte, 1, 40);
    // Pads to 40 so that ChaveArquivo starts at a fixed column: "IBPT" gets 36 spaces. The cut
    // above keeps the count from going negative, which as a size_t would be huge.
    fonte += std::string(static_cast<size_t>(40 - Length(fonte)), ' ');
    const std::string linhaFonte = "Fonte: " + fonte + FIBPTax.ChaveArquivo;
    if (Tipo == ttiSimplificado) {
        std::vector<std::string> partes;
        if (federal) partes.push_back(valor(TributosFederais) + " Fed");
        if (estadual) partes.push_back(valor(TributosEstaduais) + " Est");
        if (municipal) partes.push_back(valor(TributosMunicipais) + " Mun");
        // With nothing to show, the simplified text is an empty list, without even the source
        // line.
        if (!partes.empty()) {
            std::string texto;
            for (const auto& p : partes) texto += (texto.empty() ? "" : " ") + p;
            lista->Add("Trib aprox R$: " + texto);
            lista->Add(linhaFonte);
        }
        return lista;
    }
    if (federal) lista->Add("R$ " + valor(TributosFederais) + " de tributos federais");
    if (estadual) lista->Add("R$ " + valor(TributosEstaduais) + " de tributos estaduais");
    if (municipal) lista->Add("R$ " + valor(TributosMunicipais) + " de tributos municipais");
    if (lista->Count() > 0) {
        const Currency tributos = TributosFederais + TributosEstaduais + TributosMunicipais;
        // What remains after tax: 100,00 in products with 10,50 federal and 17,00 state gives
        // 72,50. Both values above zero, or neither, take the last branch.
        if (ValorProdutos > zero && ValorServicos == zero)
            lista->Add("R$ " + valor(ValorProdutos - tributos) + " pelos produtos");
        else if (ValorProdutos == zero && ValorServicos > zero)
            lista->Add("R$ " + valor(ValorServicos - tributos) + " pelos serviços");
        else
            lista->Add("R$ " + valor(ValorProdutos + ValorServicos - tributos) + " pelos produtos/serviços");
    }
    // Added after the Count test above, which would otherwise count the heading and write a
    // remainder with no tax lines.
    lista->Insert(0, "Você pagou aproximadamente:");
    lista->Add("");
    lista->Add(linhaFonte);
    return lista;
}

TDMIbpt& DMIbpt() {
    static TDMIbpt modulo;
    return modulo;
}

}  // namespace quarv
