/*
 * Selects receivable titles and prints them in one of two layouts. The frames write dates and
 * sellers straight into fields of the form, and VisualizaImprime validates the dates before
 * anything reads those fields. The usual path packs the controls into parameters for the
 * "Receber1" template, whose calls to finance functions are answered by
 * ExecutarFuncaoReceberRelatorio. The older path builds a TFormREReceber, which has its own query,
 * computes each row in code and assembles its bands and groups as XML. That object needs its
 * groupings set before Montar, and Montar before Executar.
 */
#include "business/reports/UnitSEReceber.h"

#include "business/reports/FiltrosRelatorios.h"
#include <algorithm>
#include <tuple>

#include "business/finance/FormaPagamentoDados.h"
#include "common/EncargosReceber.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioDados.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroCampo.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroFuncionarios.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/xml/Xml.h"
#include "registers/ClassesClienteDados.h"
#include "registers/FiltroCCustoFrame.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

namespace {

rtl::Variant data(rtl::TDateTime d) { return rtl::Variant::FromDate(d); }



}  // namespace

namespace {

// The text goes in unescaped, so a caller whose expression holds a character such as ">" must
// escape it first, as Montar does for the invoice column. The extra attributes need a leading
// blank.
std::string textoRE(double x, double w, const std::string& t, const char* extra = "") {
    return "<text size=\"8\" left=\"" + std::to_string(x) + "\" top=\"0.5\" width=\"" + std::to_string(w) +
           "\" height=\"5\"" + extra + ">" + t + "</text>";
}

// The older receivables layout: the same figures as "Receber1", worked out
// here for each row at the machine's date.
class TFormREReceber : public TFormMRelatorio {
public:
    explicit TFormREReceber(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREReceber");
        // The two settings are read once for each report object; a change made in the company's
        // parameters counts from the next run.
        TParametros par(GetBancoDados());
        CobrarComissaoCobranca = par.GetCobrarComissaoCobrancaDoCliente();
        ConcederDescontoAntecipado = par.GetConcederDescontoRecebimentoAntecipado();
        // These three do not come from the query. They are declared here so that
        // QyRelatorioCalcFields can fill them row by row and the bands can print and sum them like
        // ordinary fields.
        for (const char* c : {"DEVIDO", "ACRESCIMOS", "CVALORTOTAL"})
            QyRelatorio.AddField(c, db::TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
        QyRelatorio.OnCalcFields = [this](db::TDataSet& d) { QyRelatorioCalcFields(d); };
        montarSQL();
    }
    // UsarTaxasTitulo chooses between the rates stored in each title and the ones typed in the
    // form, which arrive in Carencia and TaxaJuros. Simplificado has an effect only together with
    // AgruparDevedor.
    bool AgruparCidade = false, AgruparDevedor = false, Simplificado = false, UsarTaxasTitulo = true,
         CobrarComissaoCobranca = false, ConcederDescontoAntecipado = false, AgruparAgendamento = false,
         AgruparVencimento = false;
    int Carencia = 0;
    // TaxaMulta has no setter and stays 0, so with typed rates the fine is worked out at a rate of
    // 0. Parametros sends TAXA_MULTA as 0 too.
    double TaxaJuros = 0, TaxaMulta = 0;
    std::vector<int> Vendedores;

    // AjustarOrdem reads all four flags, so each setter stores its flag first and then rebuilds
    // the clause. As the clause is made whole every time, the setters may be called in any order.
    void SetAgruparCidade(bool v) { AgruparCidade = v, AjustarOrdem(); }
    void SetAgruparDevedor(bool v) { AgruparDevedor = v, AjustarOrdem(); }
    void SetAgruparVencimento(bool v) { AgruparVencimento = v, AjustarOrdem(); }
    void SetAgruparAgendamento(bool v) { AgruparAgendamento = v, AjustarOrdem(); }
    void SetCarencia(int v) { Carencia = v; }
    void SetUsarTaxasTitulo(bool v) { UsarTaxasTitulo = v; }
    void SetSimplificado(bool v) { Simplificado = v; }
    void SetTaxaJuros(double v) { TaxaJuros = v; }
    // The sellers' codes are our own integers, written into the filter line.
    void SetVendedores(const std::vector<int>& v) {
        // The seller filter is part of the SQL text and not a parameter, so a new list means
        // building the whole query again. An empty list means every seller.
        Vendedores = v;
        montarSQL();
    }
    // Each grouping puts its keys in front, so the last one added is the outermost. With debtor
    // and due date on, the clause starts with RC.DATAVENCTO, then the debtor's name and code. This
    // must match the nesting in Modelo (date, city, debtor): a group breaks when its value
    // changes, and rows out of order would split one group into several.
    void AjustarOrdem() {
        std::string ordem = "RC.DATAVENCTO, PE.NOME_RAZAOSOCIAL, RC.CLIENTE, RC.DATAEMISSAO, RC.NUMDOC";
        if (AgruparDevedor) ordem = "PE.NOME_RAZAOSOCIAL, RC.CLIENTE, " + ordem;
        // The group breaks on the city's code, so the code follows the name here; two cities of
        // the same name would otherwise have their rows mixed.
        if (AgruparCidade) ordem = "CI.CIDADE, EN.CIDADE, " + ordem;
        if (AgruparAgendamento) ordem = "RC.AGENDA_COBRANCA, " + ordem;
        if (AgruparVencimento) ordem = "RC.DATAVENCTO, " + ordem;
        rtl::TStringList& sql = QyRelatorio.SQL();
        // Replaces the last line of the query, so montarSQL has to end the text with the "order
        // by" on a line of its own.
        sql.SetStrings(sql.Count() - 1, "order by " + ordem);
    }

    // Works out the figures of one row. The order matters: the fine, the interest and the discount
    // start from the updated balance, and the commission needs all of them.
    void QyRelatorioCalcFields(db::TDataSet& d) {
        auto m = [&](const char* c) { return d.FieldByName(c)->AsCurrency(); };
        // A null date becomes 0. ULTREC is null, for instance, on a title that has had no receipt
        // date recorded.
        auto data = [&](const char* c) { return d.FieldByName(c)->IsNull() ? 0 : d.FieldByName(c)->AsDateTime(); };
        const rtl::TDateTime hoje = DiaLoja(GetBancoDados()), venc = data("DATAVENCTO");
        // The title's own grace period goes into the balance and the fine in either mode; the
        // interest uses the one selected below.
        const int carenciaTitulo = d.FieldByName("CARENCIA")->AsInteger();
        const double taxaMulta = UsarTaxasTitulo ? d.FieldByName("TAXAMULTA")->AsFloat() : TaxaMulta;
        const double taxaJuros = UsarTaxasTitulo ? d.FieldByName("TAXAJUROS")->AsFloat() : TaxaJuros;
        const int carencia = UsarTaxasTitulo ? carenciaTitulo : Carencia;
        const rtl::Currency devido = CalcularSaldoAtualizado(
            carenciaTitulo, false, m("VALOR"), m("VALOR_MULTA"), m("JUROS"), m("DESCONTO"), m("PROMOCIONAL"),
            m("TAXA_COBRANCA"), m("VALOR_COMISSAO"), m("VALORREC"), m("VALOR_RENEGOCIADO"), venc, hoje);
        const rtl::Currency multa =
            CalcularMulta(carenciaTitulo, m("VALOR"), devido, venc, hoje, taxaMulta, m("VALOR_MULTA"));
        // Takes the date of the last receipt besides the due date, and is the one calculation here
        // that uses the selected grace period.
        const rtl::Currency juros = CalcularJuros(carencia, devido, hoje, venc, data("ULTREC"), taxaJuros);
        const rtl::Currency desconto =
            CalcularDescontoAntecipacao(ConcederDescontoAntecipado, devido, hoje, venc, taxaJuros);
        // Receives the fine, the interest and the discount along with the balance, so it cannot
        // move above them.
        const rtl::Currency comissao = CalcularPercentualSaldo(CobrarComissaoCobranca, devido, multa, juros, desconto,
                                                               d.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat());
        // With a balance of 100, fine 2, interest 1, no discount, a current collection fee of 3
        // and a commission of 5, the additions are 11 and the total 111. If the commission is not
        // charged to the client, they are 6 and 106. A discount larger than the rest makes the
        // additions negative.
        const rtl::Currency acrescimos = (CobrarComissaoCobranca ? comissao : rtl::Currency()) + multa + juros -
                                         desconto + m("TAXA_COBRANCA_ATUAL");
        d.FieldByName("DEVIDO")->SetAsCurrency(devido);
        d.FieldByName("ACRESCIMOS")->SetAsCurrency(acrescimos);
        d.FieldByName("CVALORTOTAL")->SetAsCurrency(devido + acrescimos);
    }

    // Reads AgruparDevedor and Simplificado to choose columns and bands, so it has to run after
    // their setters; a later change of either would not reach the bands.
    void Montar(const std::string& titulo) {
        SetTitulo(titulo);
        constexpr const char* neg = " bold=\"1\"";
        constexpr const char* dir = " align=\"right\"";
        constexpr const char* negDir = " bold=\"1\" align=\"right\"";
        // When the rows are grouped by debtor the name is already in the group header, so this
        // column shows the title's history instead.
        ColumnHeaderBand1 = {6, textoRE(0, 22, "Nº Docto.", neg) + textoRE(23, 18, "NF Nº", neg) +
                                    textoRE(42, 56, AgruparDevedor ? "Histórico" : "Devedor", neg) +
                                    textoRE(99, 17, "Vencto.", neg) + textoRE(117, 20, "Devido R$", negDir) +
                                    textoRE(138, 16, "Acr. R$", negDir) + textoRE(155, 20, "Total R$", negDir) +
                                    textoRE(176, 8, "Tipo", neg) + "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        // The invoice number comes first, then the receipt's: invoice 1234 prints "NF 001234", no
        // invoice and receipt 57 prints "CF 000057", neither prints nothing. The query turns null
        // numbers into 0, which the comparisons rely on.
        const std::string nf = "[IIF(QyRelatorio.NOTAFISCAL > 0, 'NF ' + FormatFloat('000000', QyRelatorio.NOTAFISCAL), "
                               "IIF(QyRelatorio.CUPOM_FISCAL > 0, 'CF ' + FormatFloat('000000', QyRelatorio.CUPOM_FISCAL), ''))]";
        // In the simplified form by debtor the detail band stays, empty and almost without height.
        // The rows still pass through it, so the counts and sums in the group footers have
        // something to add up.
        DetailBand1 = {Simplificado && AgruparDevedor ? 0.01 : 5,
                       Simplificado && AgruparDevedor
                           ? std::string()
                           : textoRE(0, 22, "[QyRelatorio.NUMDOC]") + textoRE(23, 18, xml::EscapeText(nf)) +
                                 textoRE(42, 56, AgruparDevedor ? "[QyRelatorio.HISTORICO]" : "[QyRelatorio.NOME_RAZAOSOCIAL]") +
                                 textoRE(99, 17, "[DateToStr(QyRelatorio.DATAVENCTO)]") +
                                 textoRE(117, 20, "[FormatFloat('###,###,##0.00', QyRelatorio.DEVIDO)]", dir) +
                                 textoRE(138, 16, "[FormatFloat('###,###,##0.00', QyRelatorio.ACRESCIMOS)]", dir) +
                                 textoRE(155, 20, "[FormatFloat('###,###,##0.00', QyRelatorio.CVALORTOTAL)]", dir) +
                                 textoRE(176, 8, "[QyRelatorio.SIGLA_FP]")};
        SummaryBand1 = {7, totais("Total Geral")};
    }
    // Extends the base layout by writing the chosen groups into its XML. They are appended from
    // the outermost to the innermost, the same order AjustarOrdem gives the rows. Without
    // groupings the base layout goes out unchanged.
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        std::string grupos;
        // Due date and schedule share one level. The due date wins if both flags are set, though
        // the form's check boxes exclude one another.
        if (AgruparVencimento || AgruparAgendamento) {
            const std::string campo = AgruparVencimento ? "DATAVENCTO" : "AGENDA_COBRANCA";
            const std::string rotulo = AgruparVencimento ? "Data Vencimento: " : "Data Ag. Cobrança: ";
            grupos += "<group expression=\"QyRelatorio." + campo + "\"><header height=\"6\">" +
                      textoRE(0, 190, rotulo + "[FormatDateTime('dd/mm/yyyy', QyRelatorio." + campo + ")]", " bold=\"1\"") +
                      "</header><footer height=\"7\">" + totais("Total") + "</footer></group>";
        }
        if (AgruparCidade)
            grupos += "<group expression=\"QyRelatorio.CIDADE\"><header height=\"6\">" +
                      textoRE(0, 190, "Cidade: [QyRelatorio.NOME_CIDADE]   Região: [QyRelatorio.REGIAO]", " bold=\"1\"") +
                      "</header><footer height=\"7\">" + totais("Total") + "</footer></group>";
        // A telephone of ten characters is split up, so 1133334444 prints as (11) 3333-4444; any
        // other length prints as stored.
        if (AgruparDevedor)
            grupos += "<group expression=\"QyRelatorio.CLIENTE\"><header height=\"6\">" +
                      textoRE(0, 190, "Devedor: [FormatFloat('00000', QyRelatorio.CLIENTE)] - [QyRelatorio.NOME_RAZAOSOCIAL]"
                                      "   Telefone: [IIF(Length(QyRelatorio.TELEFONE) = 10, '(' + Copy(QyRelatorio.TELEFONE, 1, 2) + ') ' + "
                                      "Copy(QyRelatorio.TELEFONE, 3, 4) + '-' + Copy(QyRelatorio.TELEFONE, 7, 4), "
                                      "QyRelatorio.TELEFONE)]   Contato: [QyRelatorio.CONTATO]", " bold=\"1\"") +
                      "</header><footer height=\"7\">" + totais("Total") + "</footer></group>";
        if (grupos.empty()) return m;
        // The groups go right after the opening tag of the master element. The base layout must
        // therefore contain that element with at least one attribute, as the search includes the
        // blank after its name.
        const auto mestre = m.find("<master ");
        m.insert(m.find('>', mestre) + 1, grupos);
        return m;
    }

private:
    // Serves both the group footers and the final summary: the same sums cover the group or the
    // whole report according to the band they are in. The positions of the amounts repeat those of
    // the detail columns.
    static std::string totais(const std::string& rotulo) {
        constexpr const char* negDir = " bold=\"1\" align=\"right\"";
        return textoRE(0, 80, rotulo, " bold=\"1\"") + textoRE(80, 36, "['Quant.: ' + IntToStr(COUNT())]", " bold=\"1\"") +
               textoRE(117, 20, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.DEVIDO))]", negDir) +
               textoRE(138, 16, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.ACRESCIMOS))]", negDir) +
               textoRE(155, 20, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.CVALORTOTAL))]", negDir);
    }
    // Writes the query from scratch, with the sellers' filter as its last condition. Sellers 1 and
    // 7 give "and (VD.FUNCIONARIO in (1, 7))". The seller comes from the sale, which is a left
    // join, so with this filter on, titles without a sale drop out.
    void montarSQL() {
        std::string vendedores = "/* filtro por vendedores */";
        if (!Vendedores.empty()) {
            vendedores = "and (VD.FUNCIONARIO in (";
            for (size_t i = 0; i < Vendedores.size(); ++i) vendedores += (i ? ", " : "") + std::to_string(Vendedores[i]);
            vendedores += "))";
        }
        // A null date leaves that end of its period open, and 0 in a code or in a "tem" parameter
        // switches the filter off. Titles in situation 1 or 4 are left out, while a null situation
        // counts as 0 and stays. A client whose NCONTAREC is null or blank counts as 'N'. The
        // joins are left joins, so a title with no sale, invoice or address is still listed.
        QyRelatorio.SQL().SetText(
            "select RC.NUMDOC, RC.DATAEMISSAO, RC.HISTORICO, RC.DATAVENCTO, RC.AGENDA_COBRANCA,\n"
            "  coalesce(RC.VALOR, 0) VALOR, coalesce(RC.VALOR_MULTA, 0) VALOR_MULTA, coalesce(RC.JUROS, 0) JUROS,\n"
            "  coalesce(RC.DESCONTO, 0) DESCONTO, coalesce(RC.PROMOCIONAL, 0) PROMOCIONAL,\n"
            "  coalesce(RC.TAXA_COBRANCA, 0) TAXA_COBRANCA, coalesce(RC.VALOR_COMISSAO, 0) VALOR_COMISSAO,\n"
            "  coalesce(RC.VALORREC, 0) VALORREC, coalesce(RC.VALOR_RENEGOCIADO, 0) VALOR_RENEGOCIADO, RC.CLIENTE,\n"
            "  PE.NOME_RAZAOSOCIAL, coalesce(PE.CONTATO, '') CONTATO, coalesce(PE.TELEFONE, '') TELEFONE,\n"
            "  coalesce(RC.TAXAMULTA, 0) TAXAMULTA, coalesce(RC.TAXAJUROS, 0) TAXAJUROS, coalesce(RC.CARENCIA, 0) CARENCIA,\n"
            "  coalesce(RC.TAXA_COBRANCA_ATUAL, 0) TAXA_COBRANCA_ATUAL, coalesce(RC.PERC_COMISSAO_ATUAL, 0) PERC_COMISSAO_ATUAL,\n"
            "  RC.ULTREC, RC.FORMAPAGTO, EN.CIDADE, CI.CIDADE NOME_CIDADE, CL.REGIAO, coalesce(NF.NUMERO, 0) NOTAFISCAL,\n"
            "  coalesce(VD.CUPOM_FISCAL, 0) CUPOM_FISCAL, FP.SIGLA SIGLA_FP\n"
            "from RECEBER RC\n"
            "left join VENDAS VD on (VD.NUMERO = RC.NUMFATURA)\n"
            "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
            "left join CLIENTES CL on (CL.CODIGO = RC.CLIENTE)\n"
            "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
            "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
            "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
            "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RC.FORMAPAGTO)\n"
            "left join CONVENIO CV on (CV.CODIGO = RC.CLIENTE)\n"
            "where coalesce(RC.SITUACAO, 0) not in (1, 4)\n"
            "  and coalesce(CL.NCONTAREC, 'N') in ('N', '')\n"
            "  and (cast(:EMISSAOINI as timestamp) is null or RC.DATAEMISSAO >= :EMISSAOINI)\n"
            "  and (cast(:EMISSAOFIN as timestamp) is null or RC.DATAEMISSAO <= :EMISSAOFIN)\n"
            "  and (cast(:LANCTOINI as timestamp) is null or RC.DATALANCTO >= :LANCTOINI)\n"
            "  and (cast(:LANCTOFIN as timestamp) is null or RC.DATALANCTO <= :LANCTOFIN)\n"
            "  and (cast(:VENCTOINI as timestamp) is null or RC.DATAVENCTO >= :VENCTOINI)\n"
            "  and (cast(:VENCTOFIN as timestamp) is null or RC.DATAVENCTO <= :VENCTOFIN)\n"
            "  and ((cast(:AGDTOINI as timestamp) is null and cast(:AGDTOFIN as timestamp) is null)\n"
            "    or ((cast(:AGDTOINI as timestamp) is null or RC.AGENDA_COBRANCA >= :AGDTOINI)\n"
            "      and (cast(:AGDTOFIN as timestamp) is null or RC.AGENDA_COBRANCA <= :AGDTOFIN)))\n"
            "  and (:DEVEDOR = 0 or RC.CLIENTE = :DEVEDOR)\n"
            "  and (:FORMAPAGTO = 0 or RC.FORMAPAGTO = :FORMAPAGTO)\n"
            "  and (:TIPO_CONVENIO = 0 or CV.TIPO = :TIPO_CONVENIO)\n"
            "  and (:CLASSE = 0 or CL.CLASSE = :CLASSE)\n"
            "  and (:temCIDADE = 0 or CI.CIDADE = :CIDADE)\n"
            "  and (:temREGIAO = 0 or CL.REGIAO = :REGIAO)\n" +
            vendedores + "\norder by RC.DATAVENCTO");
        // The text just set ends in the default order. Without this call, choosing sellers after
        // the groupings would lose the order the groups need.
        AjustarOrdem();
    }
};

}  // namespace

// Holds nothing of the form, because the handler remains set on the report store after the form is
// closed.
std::optional<rtl::Variant> ExecutarFuncaoReceberRelatorio(const std::string& Nome,
                                                           const std::vector<rtl::Variant>& Args) {
    return ExecutarFuncaoReceber(Nome, Args);
}

// The controls are laid out in two columns, each with y as a running position that grows by the
// height of the control just placed. A frame that changes height therefore pushes down the ones
// after it.
TFormSEReceber::TFormSEReceber(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEReceber");
    SetCaption("Contas a receber - Seleção");
    SetClientWidth(1030);
    SetClientHeight(470);
    auto* sb = SbSelecao;
    db::TIBDatabase* bd = GetBancoDados();
    // Left: the dates, the debtor and the title's own filters, the sellers.
    FrameVencimento = QuadroPeriodo(this, sb, "FrameVencimento", 8, 4, &FVencIni, &FVencFin);
    FrameVencimento->SetCaption("Vencimento:");
    const int xh = 16 + FrameVencimento->Width();
    FrameEmissao = FaixaDatas(this, sb, "FrameEmissao", "Emissão:", xh, 4, &FEmisIni, &FEmisFin);
    FrameLancamento = FaixaDatas(this, sb, "FrameLancamento", "Lancto.:", xh, 4 + 24, &FLancIni, &FLancFin);
    FrameAgendamento = FaixaDatas(this, sb, "FrameAgendamento", "Ag. Cobr.:", xh, 4 + 48, &FAgIni, &FAgFin);
    // The due date frame stands beside three strips spaced 24 apart, so the next row starts below
    // whichever side is taller.
    int y = 4 + std::max(FrameVencimento->Height(), 48 + FrameAgendamento->Height()) + 6;

    // Created without an owner, so the destructor has to free it. The payment form and client
    // class modules below belong to the form and go with it.
    FDMPessoas = ui::New<TDMPessoas2>(nullptr, bd, true);
    FrameDevedor = new TFrameFiltroCampoEstrangeiro(this);
    FrameDevedor->Dispor(sb, "FrameDevedor", 8, y, 400);
    FrameDevedor->Inicializar("Devedor", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    y += FrameDevedor->Height() + 6;
    FDMFormaPagamento = ui::New<TDMFormaPagamento>(this, bd, true);
    FDMFormaPagamento->SetName("DMFormaPagamentoReceber");
    FrameTipoDoc = new TFrameFiltroCampoEstrangeiro(this);
    FrameTipoDoc->Dispor(sb, "FrameTipoDoc", 8, y, 400);
    FrameTipoDoc->Inicializar("Tipo Doc.:", FDMFormaPagamento, "CODIGO", "SIGLA_DESCRICAO", "00000");
    y += FrameTipoDoc->Height() + 6;
    FDMClasses = ui::New<TDMClassesCliente>(this, bd, true);
    FDMClasses->SetName("DMClassesReceber");
    FrameClasseCliente = new TFrameFiltroCampoEstrangeiro(this);
    FrameClasseCliente->Dispor(sb, "FrameClasseCliente", 8, y, 400);
    FrameClasseCliente->Inicializar("Classe", FDMClasses, "CODIGO", "DESCRICAO", "00000");
    y += FrameClasseCliente->Height() + 6;
    FrameReceita = QuadroFiltroCampo(this, sb, "FrameReceita", "Receita", "RECEBER", "RECEITA", 8, y, 220);
    FrameGrupo = QuadroFiltroCampo(this, sb, "FrameGrupo", "Grupo", "RECEBER", "GRUPO", 236, y, 220);
    y += FrameReceita->Height() + 6;
    FrameCCusto = ColocarFrame<TFrameFiltroCCusto>(sb, this, "FrameCCusto", 8, y);
    y += FrameCCusto->Height() + 8;
    FrameVendedores = ColocarFrame<TframeFiltroFuncionarios>(sb, this, "FrameVendedores", 8, y);
    // The frame works directly on the form's list, which both Parametros and executarModeloAntigo
    // read when printing.
    FrameVendedores->Funcionarios = &FVendedores;
    FrameVendedores->SetCaption("Vendedor");

    // Right: place, agreement, rates, relationships, position and groupings.
    const int xd = 492;
    y = 4;
    frameFiltroCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "frameFiltroCidadeRegiao", xd, y);
    frameFiltroCidadeRegiao->SetBancoDados(bd);
    ui::Place<ui::TLabel>(sb, this, "lblTipoConvenio", xd + 220, y, 80, 13, "Convênio:");
    cbTipoConvenio = ui::Place<ui::TComboBox>(sb, this, "cbTipoConvenio", xd + 220, y + 16, 160, 21);
    cbTipoConvenio->SetStyle(ui::csDropDownList);
    // The position in this list is the value sent as TIPO_CONVENIO: 0, the blank item, does not
    // filter, 1 is the card administrators and 2 the others. Inserting or sorting items would
    // change what the filter selects.
    for (const char* i : {"", "Adm. de Cartões", "Outros"}) cbTipoConvenio->Items().Add(i);
    y += std::max(frameFiltroCidadeRegiao->Height(), 41) + 8;

    rgJurosCare = ui::Place<ui::TRadioGroup>(sb, this, "rgJurosCare", xd, y, 420, 64, "Juros/carência");
    rgJurosCare->Items().Add("Padrão da classe de clientes");
    // The blanks in this caption leave room for the two number fields, which are placed over the
    // option at 60 and 168 from the left. Changing the text means moving the fields as well.
    rgJurosCare->Items().Add("Juros:                         Carência:              dias.");
    rgJurosCare->OnClick = [this](ui::TObject*) { rgJurosCareClick(); };
    edJuros = ui::Numero(ui::Place<ui::TEditNumero>(rgJurosCare, this, "edJuros", 60, 24, 52, 21), "Juros", "%");
    edCarencia = ui::Numero(ui::Place<ui::TEditNumero>(rgJurosCare, this, "edCarencia", 168, 24, 40, 21), "Carência");
    edCarencia->Inteiro = true;
    y += 72;

    // Receives chkRelacionamento, the set of boxes that MenuRelacionamentoClick and the parameters
    // go through later.
    gbRelacionamento = GrupoRelacionamentos(this, sb, xd, y, chkRelacionamento);
    y += 74;

    chkMostrarTituloVinculadoFichaPessoa = ui::Place<ui::TCheckBox>(
        sb, this, "chkMostrarTituloVinculadoFichaPessoa", xd, y, 340, 17, "Mostrar títulos vinculados a lançamento em ficha");
    y += 26;
    lblDataBase = ui::Place<ui::TLabel>(sb, this, "lblDataBase", xd, y + 3, 80, 14, "&Posição em:");
    edDataBase = ui::Place<TEdicaoData>(sb, this, "edDataBase", xd + 84, y, 101, 21);
    y += 30;

    auto caixa = [&](const char* nome, const char* titulo, int x, int largura) {
        return ui::Place<ui::TCheckBox>(sb, this, nome, x, y, largura, 17, titulo);
    };
    chkAgruparVencimento = caixa("chkAgruparVencimento", "Agrupar por vencimento", xd, 200);
    chkAgruparVendedor = caixa("chkAgruparVendedor", "Agrupar por vendedor", xd + 210, 200);
    y += 22;
    chkAgruparAgendamento = caixa("chkAgruparAgendamento", "Agrupar por agendamento", xd, 200);
    chkAgruparCCusto = caixa("chkAgruparCCusto", "Agrupar por centro de custo", xd + 210, 210);
    y += 22;
    chkAgruparCidadeRegiao = caixa("chkAgruparCidadeRegiao", "Agrupar por cidade/região", xd, 200);
    chkSimplificadoCidadeRegiao = caixa("chkSimplificadoCidadeRegiao", "Simplificado", xd + 210, 110);
    y += 22;
    chkAgruparDevedor = caixa("chkAgruparDevedor", "Agrupar por devedor", xd, 200);
    chkSimplificadoDevedor = caixa("chkSimplificadoDevedor", "Simplificado", xd + 210, 110);
    y += 22;
    chkAgruparReceitaGrupo = caixa("chkAgruparReceitaGrupo", "Agrupar por receita/grupo", xd, 200);
    chkSimplificadoReceitaGrupo = caixa("chkSimplificadoReceitaGrupo", "Simplificado", xd + 210, 110);
    // The pointer is captured by value, because the loop variable is gone by the time of the click
    // and the handler must know which box was clicked.
    for (ui::TCheckBox* c : {chkAgruparVencimento, chkAgruparAgendamento, chkAgruparVendedor, chkAgruparCidadeRegiao,
                             chkSimplificadoCidadeRegiao, chkAgruparDevedor, chkSimplificadoDevedor,
                             chkAgruparReceitaGrupo, chkSimplificadoReceitaGrupo, chkAgruparCCusto})
        c->OnClick = [this, c](ui::TObject*) { opcoesAgrupamento(c); };
    y += 26;
    chkUsarModeloAntigo = caixa("chkUsarModeloAntigo", "Usar modelo antigo", xd, 200);
    // The box is shown only where the setting allows the older layouts; with no setting stored it
    // stays hidden.
    chkUsarModeloAntigo->SetVisible(LerConfiguracaoBool("relatorios.habilitar_modelos_antigos", false, true));
    chkUsarModeloAntigo->OnClick = [this](ui::TObject*) { chkUsarModeloAntigoClick(); };
    // Comes after all the controls are created and their handlers assigned, since it resets every
    // one of them.
    NovaSelecao();
}

TFormSEReceber::~TFormSEReceber() { ui::Free(FDMPessoas); }

// The interest and grace fields can be typed in only under the second option. Disabling them
// leaves their numbers in place, so the reader of the values must look at the option too.
void TFormSEReceber::rgJurosCareClick() {
    const bool digitados = rgJurosCare->ItemIndex() == 1;
    edJuros->SetEnabled(digitados);
    edCarencia->SetEnabled(digitados);
}

// A hidden box counts as off even if ticked, so a choice left over from before cannot select the
// older layout once the setting forbids it.
bool TFormSEReceber::ModeloAntigo() const { return chkUsarModeloAntigo->Visible() && chkUsarModeloAntigo->Checked(); }

// The older layout has no filter for relationships or for titles linked to a person's record, and
// it always calculates at the store's current day. Its choice therefore sets these controls to
// everything shown and to today, and locks them so that the screen matches the print. Going back
// to the usual layout unlocks them but does not bring back what was chosen earlier.
void TFormSEReceber::chkUsarModeloAntigoClick() {
    const bool antigo = ModeloAntigo();
    chkMostrarTituloVinculadoFichaPessoa->SetEnabled(!antigo);
    gbRelacionamento->SetEnabled(!antigo);
    for (ui::TCheckBox* c : chkRelacionamento) c->SetEnabled(!antigo);
    if (antigo) {
        chkMostrarTituloVinculadoFichaPessoa->SetChecked(true);
        MenuRelacionamentoClick(true);
        edDataBase->SetData(DiaLoja(GetBancoDados()));
    }
    edDataBase->SetEnabled(!antigo);
    lblDataBase->SetEnabled(!antigo);
}

void TFormSEReceber::MenuRelacionamentoClick(bool marcar) {
    for (ui::TCheckBox* c : chkRelacionamento) c->SetChecked(marcar);
}

// The date or seller groupings exclude one another; so do the debtor, the
// revenue/group and the city's summary form. Each grouping enables its own
// "Simplificado" (a disabled one keeps its tick).
void TFormSEReceber::opcoesAgrupamento(ui::TCheckBox* clicado) {
    // Ticking the revenue/group box, for example, goes through the second family, to which the
    // debtor and the city's summary belong. The city grouping itself and the cost centre are in
    // neither family and combine with the others. A null argument matches no family, so the call
    // then just refreshes what is enabled.
    for (const std::vector<ui::TCheckBox*>& familia :
         {std::vector<ui::TCheckBox*>{chkAgruparVencimento, chkAgruparAgendamento, chkAgruparVendedor},
          std::vector<ui::TCheckBox*>{chkAgruparDevedor, chkAgruparReceitaGrupo, chkSimplificadoCidadeRegiao}})
        if (std::find(familia.begin(), familia.end(), clicado) != familia.end()) MarcarExclusivo(clicado, familia);
    // Done after the exclusion above, which may have changed the very boxes read here.
    chkSimplificadoCidadeRegiao->SetEnabled(chkAgruparCidadeRegiao->Checked());
    chkSimplificadoDevedor->SetEnabled(chkAgruparDevedor->Checked());
    chkSimplificadoReceitaGrupo->SetEnabled(chkAgruparReceitaGrupo->Checked());
}

// Returns the form to its starting state; the constructor uses it as well. The older layout box is
// handled near the end because it decides what becomes of the controls set before it.
void TFormSEReceber::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameEmissao, FrameLancamento, FrameAgendamento}) f->Limpar();
    FrameReceita->Limpar();
    FrameGrupo->Limpar();
    FrameCCusto->Limpar();
    FrameDevedor->Limpar();
    frameFiltroCidadeRegiao->Limpar();
    FrameTipoDoc->Limpar();
    FrameClasseCliente->Limpar();
    FrameVendedores->Limpar();
    for (ui::TCheckBox* c : {chkAgruparVencimento, chkAgruparAgendamento, chkAgruparVendedor, chkAgruparCidadeRegiao,
                             chkSimplificadoCidadeRegiao, chkAgruparDevedor, chkSimplificadoDevedor,
                             chkAgruparReceitaGrupo, chkAgruparCCusto})
        c->SetChecked(false);
    // With all the groupings cleared, this disables the three "Simplificado" boxes.
    opcoesAgrupamento(nullptr);
    cbTipoConvenio->SetItemIndex(0);
    MenuRelacionamentoClick(true);
    rgJurosCare->SetItemIndex(0);
    // Called directly so that the two fields match the first option even if setting the index
    // raises no click.
    rgJurosCareClick();
    chkMostrarTituloVinculadoFichaPessoa->SetChecked(true);
    // The layout is the one choice that survives a new selection: it is read back from the ini
    // file, where VisualizaImprime stores it under the form's name. A hidden box is left alone.
    if (chkUsarModeloAntigo->Visible())
        chkUsarModeloAntigo->SetChecked(GetIniFile().ReadBool(Name(), "chkUsarModeloAntigo", false));
    edDataBase->SetData(DiaLoja(GetBancoDados()));
    // Must follow the box and the date, since it locks or unlocks the controls according to the
    // one and may overwrite the other.
    chkUsarModeloAntigoClick();
    // The constructor also passes through here, when the form may not be on screen yet, so the
    // focus moves only if the frame can take it.
    if (FrameVencimento->CanFocus()) FrameVencimento->SetFocus();
}

TParametroArray TFormSEReceber::Parametros() const {
    // The time is cut off so that the comparison for temDATABASE at the end is between whole days.
    const rtl::TDateTime hoje = static_cast<int>(DiaLoja(GetBancoDados()));
    // An empty "Posição em" is today; a date typed that is none is refused.
    const rtl::TDateTime base = edDataBase->Vazia() ? hoje : edDataBase->DataExigida("Posição em");
    TParametros par(GetBancoDados());
    TParametroArray p;
    AdicionarParametro(p, "EMISSAO_INICIAL", data(FEmisIni));
    AdicionarParametro(p, "EMISSAO_FINAL", data(FEmisFin));
    AdicionarParametro(p, "LANCAMENTO_INICIAL", data(FLancIni));
    AdicionarParametro(p, "LANCAMENTO_FINAL", data(FLancFin));
    AdicionarParametro(p, "VENCIMENTO_INICIAL", data(FVencIni));
    AdicionarParametro(p, "VENCIMENTO_FINAL", data(FVencFin));
    AdicionarParametro(p, "AGENDAMENTO_INICIAL", data(FAgIni));
    // The schedule holds date and time: the final day counts whole.
    AdicionarParametro(p, "AGENDAMENTO_FINAL", data(FAgFin > 0 ? FAgFin + 0.99999 : 0));
    AdicionarParametro(p, "RECEITA", rtl::Variant(rtl::Trim(FrameReceita->Text())));
    AdicionarParametro(p, "GRUPO", rtl::Variant(rtl::Trim(FrameGrupo->Text())));
    AdicionarParametro(p, "CCUSTO", rtl::Variant(FrameCCusto->GetCentroCusto()));
    AdicionarParametro(p, "DEVEDOR", rtl::Variant(FrameDevedor->GetCodigo()));
    AdicionarParametro(p, "CIDADE", rtl::Variant(frameFiltroCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(frameFiltroCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "FORMA_PAGAMENTO", rtl::Variant(FrameTipoDoc->GetCodigo()));
    // A combo box with nothing selected has index -1, which is sent as 0, no filter.
    AdicionarParametro(p, "TIPO_CONVENIO", rtl::Variant(std::max(0, cbTipoConvenio->ItemIndex())));
    AdicionarParametro(p, "CLASSE", rtl::Variant(FrameClasseCliente->GetCodigo()));
    // One flag stands for the three boxes, so which grouping it refers to has to be read from the
    // AGRUPAR_ parameters.
    AdicionarParametro(p, "SIMPLIFICADO",
                       rtl::Variant(Marcado(chkSimplificadoCidadeRegiao) | Marcado(chkSimplificadoDevedor) |
                                    Marcado(chkSimplificadoReceitaGrupo)));
    // The rate and the grace period are sent in both cases; this flag tells whether the typed
    // values or the client class's defaults apply.
    AdicionarParametro(p, "JUROS_PADRAO", rtl::Variant(rgJurosCare->ItemIndex() == 0 ? 1 : 0));
    AdicionarParametro(p, "TAXA_JUROS", rtl::Variant(NumeroDigitado(edJuros)));
    AdicionarParametro(p, "TAXA_MULTA", rtl::Variant(0));
    AdicionarParametro(p, "CARENCIA", rtl::Variant(static_cast<int>(NumeroDigitado(edCarencia))));
    ParametrosRelacionamentos(p, chkRelacionamento);
    AdicionarParametro(p, "AGRUPAR_CIDADE", rtl::Variant(Marcado(chkAgruparCidadeRegiao)));
    AdicionarParametro(p, "AGRUPAR_DEVEDOR", rtl::Variant(Marcado(chkAgruparDevedor)));
    AdicionarParametro(p, "AGRUPAR_AGENDAMENTO", rtl::Variant(Marcado(chkAgruparAgendamento)));
    AdicionarParametro(p, "AGRUPAR_VENCIMENTO", rtl::Variant(Marcado(chkAgruparVencimento)));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(chkAgruparVendedor)));
    AdicionarParametro(p, "AGRUPAR_RECEITA_GRUPO", rtl::Variant(Marcado(chkAgruparReceitaGrupo)));
    AdicionarParametro(p, "AGRUPAR_CCUSTO", rtl::Variant(Marcado(chkAgruparCCusto)));
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    AdicionarParametro(p, "MOSTRAR_TITULO_VINCULADO_FICHA_PESSOA",
                       rtl::Variant(Marcado(chkMostrarTituloVinculadoFichaPessoa)));
    // These two come from the company's parameters and not from the form, and are read again at
    // each run.
    AdicionarParametro(p, "CONCEDER_DESCONTO_ANTECIPADO", rtl::Variant(par.GetConcederDescontoRecebimentoAntecipado()));
    AdicionarParametro(p, "COBRAR_COMISSAO", rtl::Variant(par.GetCobrarComissaoCobrancaDoCliente()));
    AdicionarParametro(p, "DATABASE", data(base));
    // Tells a position on another day from the current one: if today is 10 May, an empty field or
    // 10 May gives 0 and 30 April gives 1.
    AdicionarParametro(p, "temDATABASE", rtl::Variant(base != hoje ? 1 : 0));
    return p;
}

void TFormSEReceber::VisualizaImprime(ui::TObject* Sender) {
    // The first period that fails its check ends the method, so nothing is printed and no choice
    // is stored.
    for (TframeFiltroDataIniFin* f : {FrameEmissao, FrameLancamento, FrameVencimento, FrameAgendamento})
        if (!f->Validar(false, true)) return;
    // Gathered before the callback, so a position date that is refused stops the run before any
    // report is started.
    const TParametroArray p = Parametros();
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // The return leaves the callback alone; the storing of the layout choice below still takes
        // place.
        if (ModeloAntigo()) {
            executarModeloAntigo(visualizar);
            return;
        }
        // The five functions declared, one handler answering them all; it
        // stays on the store for later runs.
        TFuncaoArray funcoes;
        for (const std::string& nome : FuncoesReceber()) AdicionarFuncao(funcoes, nome, {});
        // Set before the run, because the template calls the functions while it is being printed.
        DMRelatorio().SetOnUserFunction(ExecutarFuncaoReceberRelatorio);
        DMRelatorio().ExecutarComFuncoes("Receber1", p, funcoes, visualizar, 1, false, {});
    });
    // A hidden box writes nothing, which preserves the stored choice. The writing comes before the
    // base method, so that a new selection started afterwards reads back the box as it stands now.
    if (chkUsarModeloAntigo->Visible()) GetIniFile().WriteBool(Name(), "chkUsarModeloAntigo", chkUsarModeloAntigo->Checked());
    GetIniFile().UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Carries the selection over to the older report: first the options and groupings, then the
// sellers, the parameters, the bands and the run.
void TFormSEReceber::executarModeloAntigo(bool visualizar) {
    auto* r = ui::New<TFormREReceber>(this);
    try {
        // Of the three "Simplificado" boxes, the debtor's is the one this layout knows.
        r->SetSimplificado(chkSimplificadoDevedor->Checked());
        r->SetUsarTaxasTitulo(rgJurosCare->ItemIndex() == 0);
        r->SetTaxaJuros(NumeroDigitado(edJuros));
        r->SetCarencia(static_cast<int>(NumeroDigitado(edCarencia)));
        // This layout groups by city, debtor, schedule and due date. The seller, revenue/group and
        // cost centre groupings are not passed to it.
        r->SetAgruparCidade(chkAgruparCidadeRegiao->Checked());
        r->SetAgruparDevedor(chkAgruparDevedor->Checked());
        r->SetAgruparAgendamento(chkAgruparAgendamento->Checked());
        r->SetAgruparVencimento(chkAgruparVencimento->Checked());
        // Stands before the parameters because it sets the query text anew; the values are then
        // filled in on the final text.
        r->SetVendedores(FVendedores);
        auto data = [&](const char* nome, rtl::TDateTime d) {
            r->SetParamValor(nome, db::TFieldType::ftDateTime, rtl::Variant::FromDate(d), true);
        };
        data("EMISSAOINI", FEmisIni);
        data("EMISSAOFIN", FEmisFin);
        data("LANCTOINI", FLancIni);
        data("LANCTOFIN", FLancFin);
        data("VENCTOINI", FVencIni);
        data("VENCTOFIN", FVencFin);
        data("AGDTOINI", FAgIni);
        // The schedule includes a time, so the last day is extended to 23:59:59 (0.99999 of a
        // day). An empty end must remain 0: with the fraction added it would turn into a real
        // limit.
        data("AGDTOFIN", FAgFin > 0 ? FAgFin + 0.99999 : 0);
        r->SetParamInteger("DEVEDOR", FrameDevedor->GetCodigo());
        // City and region are texts with no value that could stand for "all", so a separate 0 or 1
        // tells the query whether to compare them.
        const std::string cidade = frameFiltroCidadeRegiao->GetCidade(), regiao = frameFiltroCidadeRegiao->GetRegiao();
        r->SetParamString("CIDADE", cidade);
        r->SetParamInteger("temCIDADE", cidade.empty() ? 0 : 1);
        r->SetParamString("REGIAO", regiao);
        r->SetParamInteger("temREGIAO", regiao.empty() ? 0 : 1);
        r->SetParamInteger("FORMAPAGTO", FrameTipoDoc->GetCodigo());
        r->SetParamInteger("TIPO_CONVENIO", std::max(0, cbTipoConvenio->ItemIndex()));
        r->SetParamInteger("CLASSE", FrameClasseCliente->GetCodigo());
        std::string titulo = "Contas a Receber";
        // A period enters the title only when both its ends are given; with one end open the title
        // stays "Contas a Receber", although the filter still applies.
        if (FVencIni > 0 && FVencFin > 0) titulo += " - " + rtl::DateToStr(FVencIni) + " a " + rtl::DateToStr(FVencFin);
        if (FAgIni > 0 && FAgFin > 0)
            titulo += " - Ag. Cobrança: " + rtl::DateToStr(FAgIni) + " a " + rtl::DateToStr(FAgFin);
        // Placed after the groupings and the simplified form are set, as the columns depend on
        // them.
        r->Montar(titulo);
        r->Executar(visualizar);
    } catch (...) {
        // The report is owned by the form and would live until it closes, so it is freed here on
        // an error and below on the normal way out.
        ui::Free(r);
        throw;
    }
    ui::Free(r);
}

}  // namespace quarv
