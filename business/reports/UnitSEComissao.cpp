/*
 * Selection window for commission reports, which sends each report type down one of two paths.
 * Mixed sales and collection are built here: a report form composes its SQL and XML bands, the
 * flags set on it shape the groups and the sort order, and the form is freed after the run. The
 * other types pass a parameter array to a named template. The combo index drives everything: it
 * enables controls, picks the path and decides which parameters go along. The period has to
 * validate before either path starts, and some choices are stored afterwards for the next
 * selection.
 */
#include "business/reports/UnitSEComissao.h"

#include "business/reports/FiltrosRelatorios.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroCampo.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FuncionariosDados.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

namespace {

// These values are compared directly with the combo's ItemIndex, so they follow the order in which
// the constructor adds the items. A type inserted in one place has to go in the same position in
// the other.
enum { tcVenda, tcRecebimento, tcMisto, tcServicos, tcIndicacao, tcCobranca };

// Builds one text element at a fixed top and height, so callers choose just the horizontal place.
// The text goes in without escaping and may hold bracketed expressions. The extra attributes are
// glued straight after a closing quote, which is why every caller starts them with a space.
std::string textoComissao(double x, double w, const std::string& t, const char* extra = "") {
    return "<text size=\"8\" left=\"" + std::to_string(x) + "\" top=\"0.5\" width=\"" + std::to_string(w) +
           "\" height=\"5\"" + extra + ">" + t + "</text>";
}

// The layouts of this window: a person group (and a city group outside it)
// with the base and the commission summed, and the percentage beside the
// commission when asked.
class TFormREComissao : public TFormMRelatorio {
public:
    // The field names in pessoa and nomePessoa are pasted into the template's expressions, so the
    // derived query has to return columns with exactly those names. The first is the code that the
    // group breaks on, the second the name printed beside it.
    TFormREComissao(ui::TComponent* AOwner, const char* nome, std::string pessoa, std::string nomePessoa,
                    std::string rotulo)
        : TFormMRelatorio(AOwner), FPessoa(std::move(pessoa)), FNomePessoa(std::move(nomePessoa)),
          FRotulo(std::move(rotulo)) {
        SetName(nome);
    }
    // MostrarPercentual is read while Montar builds the detail band, so it has to be set before
    // Montar. The other two are read later, by Modelo. AgruparCidade goes through its setter
    // because the query's order depends on it too.
    bool MostrarPercentual = false, QuebrarPagina = false, AgruparCidade = false;
    // The mixed layout replaces this title; the collection layout keeps it.
    virtual std::string GetTitulo() const { return "Comissão"; }
    void SetAgruparCidade(bool v) {
        AgruparCidade = v;
        // The rows have to arrive sorted by city before the city group can hold each city once, so
        // the flag and the SQL change together.
        AjustarOrdem();
    }
    // Each person's group on a page of its own; the summary is left out
    // then, as each person stands alone.
    void SetQuebrarPagina(bool v) { QuebrarPagina = v; }
    // Each layout rewrites its whole SQL text here. The order must match the nesting in Modelo,
    // city first when grouped and then the person, or the same group would open several times. It
    // is pure virtual, so the derived constructors call it, once their SQL is ready.
    virtual void AjustarOrdem() = 0;

    // Takes the template text made by the base class and edits it as a string: the groups go in at
    // the start of the master band, and the summary either receives the grand total or is removed.
    // The flags are read at this moment, so changing them later does not alter a template already
    // produced.
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        // One string serves both the person's footer and the grand total: the sums cover whatever
        // band they are placed in. The left edges 100 and 126 repeat those of the base and
        // commission columns in Montar, so moving a column means moving it here as well.
        const std::string totais = textoComissao(100, 25, "[FormatFloat(',0.00', SUM(QyRelatorio.VALOR_BASE))]", " bold=\"1\" align=\"right\"") +
                                   textoComissao(126, 25, "[FormatFloat(',0.00', SUM(QyRelatorio.VALOR_COMISSAO))]", " bold=\"1\" align=\"right\"") +
                                   textoComissao(152, 38, "['Ítens: ' + IntToStr(COUNT())]", " bold=\"1\"");
        std::string grupos;
        // The city group is added first and so becomes the outer one. It has a header and no
        // footer, which means no subtotal per city.
        if (AgruparCidade)
            grupos += "<group expression=\"QyRelatorio.CIDADE\"><header height=\"6\">" +
                      textoComissao(0, 190, "Cidade: [QyRelatorio.CIDADE]", " bold=\"1\"") + "</header></group>";
        // The group breaks on the person's code and not on the name, so two people with the same
        // name get separate totals. The code is printed with five digits, 7590 as 07590.
        grupos += "<group expression=\"QyRelatorio." + FPessoa + "\"" + (QuebrarPagina ? " newpage=\"1\"" : "") +
                  "><header height=\"6\">" +
                  textoComissao(0, 190, FRotulo + " [FormatFloat('00000', QyRelatorio." + FPessoa + ")] - [QyRelatorio." +
                                    FNomePessoa + "]", " bold=\"1\"") +
                  "</header><footer height=\"7\">" + textoComissao(0, 99, "Total", " bold=\"1\"") + totais +
                  "</footer></group>";
        // The insertion point is just after the end of the opening master tag. The search text
        // includes the space after the tag name, so it expects that tag to carry attributes.
        const auto mestre = m.find("<master ");
        m.insert(m.find('>', mestre) + 1, grupos);
        if (QuebrarPagina) {
            // The 10 is the length of the closing summary tag, so the erase takes the band with
            // both of its tags. With the opening at 500 and the closing tag at 620, 130 characters
            // go. If either tag is absent the template stays as it is.
            const auto a = m.find("<summary "), b = m.find("</summary>");
            if (a != std::string::npos && b != std::string::npos) m.erase(a, b + 10 - a);
        } else {
            // Montar leaves the summary band empty; its label and totals are written here, right
            // after the opening tag.
            const auto s = m.find("<summary ");
            if (s != std::string::npos) m.insert(m.find('>', s) + 1, textoComissao(0, 99, "Total Geral", " bold=\"1\"") + totais);
        }
        return m;
    }

protected:
    // The commission value and, when shown, its percentage beside it.
    std::string ColunaComissao(const std::string& percentual) const {
        // Without the percentage the value fills 126 to 151. With it the value narrows to end at
        // 142, which leaves 143 to 153 for the percentage. The heading in Montar is 27 wide and
        // spans both cases.
        std::string c = textoComissao(126, MostrarPercentual ? 16 : 25, "[FormatFloat(',0.00', QyRelatorio.VALOR_COMISSAO)]",
                              " align=\"right\"");
        // The caller names the percentage column because the layouts differ: PCOMISSAO comes from
        // the sale, PERC_COMISSAO from the receipt.
        if (MostrarPercentual)
            c += textoComissao(143, 10, "[FormatFloat('##0.##', QyRelatorio." + percentual + ") + '%']", " align=\"right\"");
        return c;
    }
    std::string FPessoa, FNomePessoa, FRotulo;
};

// Shared by the three branches of the mixed query, which must therefore use the aliases VD and CI
// and already have a where clause. A zero code or flag switches its filter off. Without the
// percentage filter, sales whose commission is zero or null drop out; with it the percentage alone
// decides, so a range starting at 0 also brings in sales at 0%.
const char* const CondicoesComuns =
    "  and (:FUNCIONARIO = 0 or VD.FUNCIONARIO = :FUNCIONARIO)\n"
    "  and (:CLIENTE = 0 or VD.CLIENTE = :CLIENTE)\n"
    "  and (:temCIDADE = 0 or CI.CIDADE = :CIDADE)\n"
    "  and ((:FILTRARCOMISSAO = 0 and VD.VCOMISSAO > 0)\n"
    "    or (:FILTRARCOMISSAO = 1 and VD.PCOMISSAO between :COMINI and :COMFIN))\n";
// Left joins, so a sale whose client has no address or city is still listed. Once a city is asked
// for, the comparison with a null city fails and such a sale leaves the report.
const char* const JuncoesVenda =
    "left join PESSOAS CL on (CL.CODIGO = VD.CLIENTE)\n"
    "left join PESSOAS FU on (FU.CODIGO = VD.FUNCIONARIO)\n"
    "left join ENDERECOS EN on (EN.ID = CL.ENDERECO)\n"
    "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n";

// A cash sale or one with a down payment earns its whole commission on the
// sale date; any other credit sale earns it on each receipt, at the sale's
// percentage, on the value or on the principal received (VALOR_BASE).
class TFormREComissaoVendaMista : public TFormREComissao {
public:
    explicit TFormREComissaoVendaMista(ui::TComponent* AOwner)
        : TFormREComissao(AOwner, "FormREComissaoVendaMista", "FUNCIONARIO", "NOME_FUNCIONARIO", "Funcionário:") {
        // The column list shared by the two sale branches; %s receives the quoted type label. The
        // columns follow those of the receipts branch one by one, because a union matches them by
        // position. Received value and principal are both the sale total here, so the choice of
        // base makes no difference to these rows.
        const std::string venda =
            "  VD.CLIENTE, CL.NOME_RAZAOSOCIAL NOME_CLIENTE, cast(%s as varchar(10)) TIPO,\n"
            "  cast(VD.TOTALGERAL as numeric(15,2)) VALOR_RECEBIDO, cast(VD.TOTALGERAL as numeric(15,2)) PRINCIPAL_RECEBIDO,\n"
            "  VD.PCOMISSAO, cast(VD.VCOMISSAO as numeric(15,2)) COMISSAO_VALOR_RECEBIDO,\n"
            "  cast(VD.VCOMISSAO as numeric(15,2)) COMISSAO_PRINCIPAL_RECEBIDO,\n"
            "  VD.FUNCIONARIO, FU.NOME_RAZAOSOCIAL NOME_FUNCIONARIO, CI.CIDADE\n"
            "from VENDAS VD\n";
        // The inner query computes both bases and both commissions for each row, and the outer one
        // picks a pair by the parameter VALOR_BASE: 0 the value, 1 the principal, anything else
        // null. The principal takes interest, collection fee and collector's commission off the
        // receipt and adds the discount back. A receipt of 110 with 10 of interest, at 3%, gives
        // 110 and 3.30 by value, or 100 and 3.00 by principal. The coalesce calls keep one missing
        // part from turning the whole sum null.
        FSql = "select Q.*,\n"
               "  iif(:VALOR_BASE = 0, Q.VALOR_RECEBIDO, iif(:VALOR_BASE = 1, Q.PRINCIPAL_RECEBIDO, null)) VALOR_BASE,\n"
               "  iif(:VALOR_BASE = 0, Q.COMISSAO_VALOR_RECEBIDO, iif(:VALOR_BASE = 1, Q.COMISSAO_PRINCIPAL_RECEBIDO, null)) VALOR_COMISSAO\n"
               "from (\n"
               "select cast(RB.NUMDOC as varchar(11)) NUMDOC, RB.DATAREC, VD.CLIENTE, CL.NOME_RAZAOSOCIAL NOME_CLIENTE,\n"
               "  cast('Recebto.' as varchar(10)) TIPO, cast(RB.VALORREC as numeric(15,2)) VALOR_RECEBIDO,\n"
               "  cast(RB.VALORREC - coalesce(RB.JUROREC, 0) + coalesce(RB.DESCONTO, 0) - coalesce(RB.TAXA_COBRANCA, 0)\n"
               "    - coalesce(RB.VALOR_COMISSAO, 0) as numeric(15,2)) PRINCIPAL_RECEBIDO, VD.PCOMISSAO,\n"
               "  cast(VD.PCOMISSAO * RB.VALORREC / 100 as numeric(15,2)) COMISSAO_VALOR_RECEBIDO,\n"
               "  cast(VD.PCOMISSAO * (RB.VALORREC - coalesce(RB.JUROREC, 0) + coalesce(RB.DESCONTO, 0)\n"
               "    - coalesce(RB.TAXA_COBRANCA, 0) - coalesce(RB.VALOR_COMISSAO, 0)) / 100 as numeric(15,2)) COMISSAO_PRINCIPAL_RECEBIDO,\n"
               "  VD.FUNCIONARIO, FU.NOME_RAZAOSOCIAL NOME_FUNCIONARIO, CI.CIDADE\n"
               "from RECEBIMENTOS RB\n"
               "inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
               "inner join VENDAS VD on (VD.NUMERO = RC.NUMFATURA)\n" +
               std::string(JuncoesVenda) +
               "where not exists (select 1 from VENDA_AVISTA VA where VA.NUMERO = VD.NUMERO and VA.TIPO = 'EN'\n"
               "    and coalesce(VA.VALOR_RECEBIDO, 0) <> 0)\n"
               "  and RB.NUMDOC not like '%/EN'\n"
               "  and RB.DATAREC between :DATAINI and :DATAFIN\n" +
               CondicoesComuns +
               "union all\n"
               "select cast(lpad(VD.NUMERO, 7, '0') as varchar(11)), VD.DATA,\n" + rtl::Format(venda, {"'A Vista'"}) +
               "inner join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO)\n" + JuncoesVenda +
               "where VD.TIPO = 'V' and PZ.TIPOVENDA = 'V  '\n"
               "  and VD.DATA between :DATAINI and :DATAFIN\n" +
               CondicoesComuns +
               "union all\n"
               "select cast(lpad(VD.NUMERO, 7, '0') as varchar(11)), VD.DATA,\n" + rtl::Format(venda, {"'C/ Entrada'"}) +
               JuncoesVenda +
               "where VD.TIPO = 'V' and coalesce(VD.VCOMISSAO, 0) <> 0\n"
               "  and exists (select 1 from VENDA_AVISTA VA where VA.NUMERO = VD.NUMERO and VA.TIPO = 'EN'\n"
               "    and coalesce(VA.VALOR_RECEBIDO, 0) > 0)\n"
               "  and VD.DATA between :DATAINI and :DATAFIN\n" +
               CondicoesComuns + ") Q\n";
        // Inside a constructor this reaches the override of this very class, and FSql has to be
        // filled by then.
        AjustarOrdem();
    }
    std::string GetTitulo() const override { return "Comissão de Vendas - Mista"; }
    void AjustarOrdem() override {
        // The name sorts people alphabetically and the code after it keeps namesakes apart;
        // without the code their rows could mix and split the groups. The columns carry the alias
        // Q because the union is wrapped in an outer select.
        QyRelatorio.SQL().SetText(FSql + "order by " + (AgruparCidade ? "Q.CIDADE, " : "") +
                                  "Q.NOME_FUNCIONARIO, Q.FUNCIONARIO, Q.DATAREC, Q.NOME_CLIENTE, Q.CLIENTE");
    }
    // Not virtual, so it is called through the concrete type. The heading and the detail repeat
    // the same left positions and must be changed together.
    void Montar() {
        ColumnHeaderBand1 = {6, textoComissao(0, 22, "Nº Doc.", " bold=\"1\"") + textoComissao(23, 18, "Data", " bold=\"1\"") +
                                    textoComissao(42, 40, "Cliente", " bold=\"1\"") + textoComissao(83, 16, "Tipo", " bold=\"1\"") +
                                    textoComissao(100, 25, "Valor Base R$", " bold=\"1\" align=\"right\"") +
                                    textoComissao(126, 27, "Comissão", " bold=\"1\" align=\"right\"") +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        DetailBand1 = {5, textoComissao(0, 22, "[QyRelatorio.NUMDOC]") + textoComissao(23, 18, "[DateToStr(QyRelatorio.DATAREC)]") +
                              textoComissao(42, 40, "[QyRelatorio.NOME_CLIENTE]") + textoComissao(83, 16, "[QyRelatorio.TIPO]") +
                              textoComissao(100, 25, "[FormatFloat(',0.00', QyRelatorio.VALOR_BASE)]", " align=\"right\"") +
                              ColunaComissao("PCOMISSAO")};
        // Left without content on purpose: Modelo fills the band with the grand total, or removes
        // it when each person has a page.
        SummaryBand1 = {7, ""};
    }

private:
    // The query without its order by. AjustarOrdem starts from this text each time, so switching
    // the city grouping back and forth does not pile up order clauses.
    std::string FSql;
};

// What each collector earns on the receipts he brought in.
class TFormREComissaoCobranca : public TFormREComissao {
public:
    explicit TFormREComissaoCobranca(ui::TComponent* AOwner)
        : TFormREComissao(AOwner, "FormREComissaoCobranca", "COBRADOR", "NOME_COBRADOR", "Cobrador:") {
        // Percentage and commission are read as stored on the receipt, not worked out from the
        // sale. The base is the value received less the collection fee, 100 with a fee of 4 giving
        // 96, so there is no VALOR_BASE parameter in this query. ATRASO counts days from due date
        // to receipt: due on the 10th and received on the 13th gives 3, and an early payment gives
        // a negative number. FUNCIONARIO filters the collector here.
        FSql = "select RB.COBRADOR, FU.NOME_RAZAOSOCIAL NOME_COBRADOR, RB.NUMDOC, RB.NUMREC, RB.DATAREC, RB.VALORREC,\n"
               "  RB.TAXA_COBRANCA, RB.PERC_COMISSAO, RB.VALOR_COMISSAO, RC.CLIENTE, CL.NOME_RAZAOSOCIAL NOME_CLIENTE,\n"
               "  CI.CIDADE, CC.REGIAO, RC.DATAVENCTO, datediff(day from RC.DATAVENCTO to RB.DATAREC) ATRASO,\n"
               "  cast(RB.VALORREC - coalesce(RB.TAXA_COBRANCA, 0) as numeric(15,2)) VALOR_BASE\n"
               "from RECEBIMENTOS RB\n"
               "inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
               "left join PESSOAS FU on (FU.CODIGO = RB.COBRADOR)\n"
               "left join PESSOAS CL on (CL.CODIGO = RC.CLIENTE)\n"
               "left join CLIENTES CC on (CC.CODIGO = RC.CLIENTE)\n"
               "left join ENDERECOS EN on (EN.ID = CL.ENDERECO)\n"
               "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
               "where (:FUNCIONARIO = 0 or RB.COBRADOR = :FUNCIONARIO)\n"
               "  and (:CLIENTE = 0 or RC.CLIENTE = :CLIENTE)\n"
               "  and RB.DATAREC between :DATAINI and :DATAFIN\n"
               "  and (:temCIDADE = 0 or CI.CIDADE = :CIDADE)\n"
               "  and ((:FILTRARCOMISSAO = 0 and RB.VALOR_COMISSAO > 0)\n"
               "    or (:FILTRARCOMISSAO = 1 and RB.PERC_COMISSAO between :COMINI and :COMFIN))\n";
        AjustarOrdem();
    }
    void AjustarOrdem() override {
        // There is no outer select in this query, so the order uses the table aliases. NUMDOC and
        // NUMREC at the end give receipts of the same day a stable order.
        QyRelatorio.SQL().SetText(FSql + "order by " + (AgruparCidade ? "CI.CIDADE, " : "") +
                                  "FU.NOME_RAZAOSOCIAL, RB.COBRADOR, RB.DATAREC, RB.NUMDOC, RB.NUMREC");
    }
    // The due date and the delay start at 155, beyond the 153 where the percentage ends, so
    // showing it does not overlap them.
    void Montar() {
        ColumnHeaderBand1 = {6, textoComissao(0, 22, "Nº Doc.", " bold=\"1\"") + textoComissao(23, 18, "Data", " bold=\"1\"") +
                                    textoComissao(42, 57, "Cliente", " bold=\"1\"") +
                                    textoComissao(100, 25, "Valor Base R$", " bold=\"1\" align=\"right\"") +
                                    textoComissao(126, 27, "Comissão", " bold=\"1\" align=\"right\"") +
                                    textoComissao(155, 18, "Vencto.", " bold=\"1\"") +
                                    textoComissao(174, 16, "Atraso", " bold=\"1\" align=\"right\"") +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        DetailBand1 = {5, textoComissao(0, 22, "[QyRelatorio.NUMDOC]") + textoComissao(23, 18, "[DateToStr(QyRelatorio.DATAREC)]") +
                              textoComissao(42, 57, "[QyRelatorio.NOME_CLIENTE]") +
                              textoComissao(100, 25, "[FormatFloat(',0.00', QyRelatorio.VALOR_BASE)]", " align=\"right\"") +
                              ColunaComissao("PERC_COMISSAO") +
                              textoComissao(155, 18, "[DateToStr(QyRelatorio.DATAVENCTO)]") +
                              textoComissao(174, 16, "[QyRelatorio.ATRASO]", " align=\"right\"")};
        SummaryBand1 = {7, ""};
    }

private:
    std::string FSql;
};

}  // namespace

// Joins the parts that apply with " - ". With title "X", both dates zero, sale type "P  " and no
// percentage filter, the result is "X - A Prazo". The sale type is trimmed and judged by its first
// letter, so a padded database value works too.
std::string TituloComissao(const std::string& Titulo, rtl::TDateTime Inicial, rtl::TDateTime Final,
                           const std::string& TipoVenda, bool Filtrar, double ComIni, double ComFin) {
    std::vector<std::string> partes{Titulo};
    // A zero date means none was given; with either one missing the period is left out altogether.
    if (Inicial != 0 && Final != 0) partes.push_back(rtl::DateToStr(Inicial) + " a " + rtl::DateToStr(Final));
    const std::string tipo = rtl::Trim(TipoVenda);
    if (!tipo.empty() && tipo[0] == 'P') partes.push_back("A Prazo");
    else if (!tipo.empty() && tipo[0] == 'V') partes.push_back("À Vista");
    if (Filtrar) partes.push_back(rtl::FormatFloat("##0.###%", ComIni) + " a " + rtl::FormatFloat("##0.##%", ComFin));
    std::string t;
    // The separator goes in only when there is text before it, so an empty title does not leave a
    // dash at the start.
    for (const std::string& p : partes)
        if (!p.empty()) t += (t.empty() ? "" : " - ") + p;
    return t;
}

// Builds the controls from top to bottom, with y carrying the next free position, then connects
// the handlers and finally calls NovaSelecao, which touches nearly every control and so needs them
// created.
TFormSEComissao::TFormSEComissao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEComissao");
    SetCaption("Comissão - Seleção");
    SetClientWidth(920);
    SetClientHeight(400);
    auto* sb = SbSelecao;
    db::TIBDatabase* bd = GetBancoDados();
    ui::Place<ui::TLabel>(sb, this, "lblTipoRelatorio", 8, 8, 40, 13, "Tipo:");
    cbTipoRelatorio = ui::Place<ui::TComboBox>(sb, this, "cbTipoRelatorio", 52, 4, 260, 21);
    cbTipoRelatorio->SetStyle(ui::csDropDownList);
    // Same order as the enum at the top, since the position of an item is its type.
    for (const char* i : {"Comissão na venda", "Comissão no recebimento", "Comissão de vendas - Misto",
                          "Comissão de serviços", "Comissão de indicação", "Comissão de cobrança"})
        cbTipoRelatorio->Items().Add(i);
    cbTipoRelatorio->OnChange = [this](ui::TObject*) { cbTipoRelatorioChange(); };
    int y = 32;
    // The three data modules are created without an owner, and the destructor releases them. The
    // filter frames take this window as owner instead.
    FDMPessoas = ui::New<TDMPessoas2>(nullptr, bd, true);
    FDMPessoas->SetMostrarInativos(false);
    FDMFuncionarios = ui::New<TDMFuncionarios>(nullptr, bd, true);
    FDMFuncionarios->SetMostrarInativos(false);
    FDMEquipes = ui::New<TDMEquipesFuncionarios>(nullptr, bd, true);
    FrameFuncionario = new TFrameFiltroCampoEstrangeiro(this);
    FrameFuncionario->Dispor(sb, "FrameFuncionario", 8, y, 400);
    FrameFuncionario->Inicializar("Funcionário", FDMFuncionarios, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    y += FrameFuncionario->Height() + 4;
    FrameEquipe = new TFrameFiltroCampoEstrangeiro(this);
    FrameEquipe->Dispor(sb, "FrameEquipe", 8, y, 400);
    FrameEquipe->Inicializar("Equipe", FDMEquipes, "CODIGO", "NOME_EQUIPE", "00000");
    y += FrameEquipe->Height() + 4;
    frameFiltroCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "frameFiltroCliente", 8, y);
    y += frameFiltroCliente->Height() + 6;
    FrameCidade = QuadroFiltroCampo(this, sb, "FrameCidade", "Cidade", "CIDADES", "CIDADE", 8, y, 260);
    y += FrameCidade->Height() + 8;
    // The frame receives the addresses of the two date members, and the reports read those members
    // rather than the frame. They are read after Validar has accepted the period.
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, y, &FDataInicial, &FDataFinal);
    RGTipoVenda = ui::Place<ui::TRadioGroup>(sb, this, "RGTipoVenda", 190, y, 210, 44, "Tipo de venda");
    RGTipoVenda->SetColumns(2);
    RGTipoVenda->Items().Add("À Vista");
    RGTipoVenda->Items().Add("A Prazo");

    const int xd = 440;
    y = 4;
    // Each call places a box at the current y and moves it down 22, so the order of the calls is
    // the order on screen.
    auto caixa = [&](const char* nome, const char* titulo, int largura = 320) {
        auto* c = ui::Place<ui::TCheckBox>(sb, this, nome, xd, y, largura, 17, titulo);
        y += 22;
        return c;
    };
    chkAgruparCidade = caixa("chkAgruparCidade", "Agrupar por cidade");
    chkQuebrarPagina = caixa("chkQuebrarPagina", "Cada funcionário em uma nova página");
    chkPercentual = caixa("chkPercentual", "Mostrar percentual de comissão");
    chkSimplificado = caixa("chkSimplificado", "Simplificado");
    chkAgruparPedido = caixa("chkAgruparPedido", "Agrupar por pedido");
    chkAgruparFormaPagamento = caixa("chkAgruparFormaPagamento", "Sub-totalizar por forma de pagamento");
    chkListarRegistrosJaVinculadosContaPagar =
        caixa("chkListarRegistrosJaVinculadosContaPagar", "Listar registros já vinculados a conta a pagar");
    // Narrower than the others because the two limits share its row: it ends at 570 and the first
    // label starts at 576.
    chkFiltrarComissao = caixa("chkFiltrarComissao", "Filtrar comissão", 130);
    // Undoes the last step so the limits line up with the box just placed. The eighth box sits at
    // 4 + 7 * 22 = 158, y has moved on to 180, and this brings it back to 158.
    y -= 22;
    ui::Place<ui::TLabel>(sb, this, "lblComIni", xd + 136, y + 2, 40, 13, "Inicial:");
    edComIni = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, "edComIni", xd + 180, y, 60, 21), "Filtrar comissão");
    ui::Place<ui::TLabel>(sb, this, "lblComFin", xd + 250, y + 2, 36, 13, "Final:");
    edComFIN = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, "edComFIN", xd + 290, y, 60, 21), "Filtrar comissão");
    y += 30;
    gbTipoComissao = ui::Place<ui::TGroupBox>(sb, this, "gbTipoComissao", xd, y, 300, 44, "Tipo de comissão");
    chkVenda = ui::Place<ui::TCheckBox>(gbTipoComissao, this, "chkVenda", 8, 4, 100, 17, "Venda");
    chkExecucaoServico =
        ui::Place<ui::TCheckBox>(gbTipoComissao, this, "chkExecucaoServico", 120, 4, 170, 17, "Execução de serviço");

    chkFiltrarComissao->OnClick = [this](ui::TObject*) { chkFiltrarComissaoClick(); };
    // Both handlers pass the same pair to MarcarExclusivo, so another box joining the group has to
    // be listed in each of them.
    chkAgruparCidade->OnClick = [this](ui::TObject* s) { MarcarExclusivo(s, {chkAgruparCidade, chkQuebrarPagina}); };
    chkQuebrarPagina->OnClick = [this](ui::TObject* s) { MarcarExclusivo(s, {chkAgruparCidade, chkQuebrarPagina}); };
    // The simplified listing does not go with subtotals by payment method, so ticking it clears
    // and disables that box. cbTipoRelatorioChange applies the same rule when the type changes.
    chkSimplificado->OnClick = [this](ui::TObject*) {
        if (chkSimplificado->Checked()) {
            chkAgruparFormaPagamento->SetEnabled(false);
            chkAgruparFormaPagamento->SetChecked(false);
        }
    };
    NovaSelecao();
}

TFormSEComissao::~TFormSEComissao() {
    ui::Free(FDMPessoas);
    ui::Free(FDMFuncionarios);
    ui::Free(FDMEquipes);
}

// Limits left in the disabled fields still travel as parameters; FILTRARCOMISSAO at 0 is what
// makes the queries built here ignore them.
void TFormSEComissao::chkFiltrarComissaoClick() {
    edComIni->SetEnabled(chkFiltrarComissao->Checked());
    edComFIN->SetEnabled(chkFiltrarComissao->Checked());
}

// Fits the window to the chosen type. NovaSelecao calls it as well as the combo, so everything
// that depends on the type belongs here and not in the handler.
void TFormSEComissao::cbTipoRelatorioChange() {
    const int t = cbTipoRelatorio->ItemIndex();
    // An indicator can be anyone in the people register, while the other types search among
    // employees. The frame is pointed at another source, but its code still travels as FUNCIONARIO
    // whatever the caption says.
    if (t == tcIndicacao)
        FrameFuncionario->Inicializar("Indicador", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    else
        FrameFuncionario->Inicializar(t == tcCobranca ? "Cobrador" : "Funcionário", FDMFuncionarios, "CODIGO",
                                      "NOME_RAZAOSOCIAL", "00000");
    FramePeriodo->SetCaption(t == tcRecebimento || t == tcCobranca ? "Data do recebto."
                             : t == tcMisto                        ? "Data venda/rec."
                                                                   : "Data da venda");
    chkSimplificado->SetEnabled(t == tcVenda || t == tcRecebimento || t == tcIndicacao);
    FrameEquipe->SetEnabled(t == tcServicos);
    // Two conditions, because the simplified listing also rules this box out for receipts.
    chkAgruparFormaPagamento->SetEnabled(t == tcRecebimento && !chkSimplificado->Checked());
    chkListarRegistrosJaVinculadosContaPagar->SetEnabled(t == tcRecebimento);
    gbTipoComissao->SetEnabled(t == tcRecebimento);
    chkAgruparPedido->SetEnabled(t == tcServicos);
    // NovaSelecao does not clear this box itself; it relies on this line, as it ends by coming
    // here with the sale type selected.
    if (t != tcServicos) chkAgruparPedido->SetChecked(false);
    const bool tipoVenda = t != tcRecebimento && t != tcCobranca;
    RGTipoVenda->SetEnabled(tipoVenda);
    // Receipts are not filtered by sale type, so a choice made under another type is dropped
    // instead of staying marked in a disabled group.
    if (!tipoVenda) RGTipoVenda->SetItemIndex(-1);
}

// Puts the window back to its starting state. The constructor runs it too, so nothing here may
// assume the window is already visible.
void TFormSEComissao::NovaSelecao() {
    // Read again at each new selection, so a change in the system parameters takes effect without
    // reopening the window. The first value later chooses the base in the mixed query and goes to
    // the receipts template.
    TParametros par(GetBancoDados());
    FValorBaseComissaoRec = static_cast<int>(par.GetValorBaseComissaoRecebimento());
    FTipoComissaoServicos = static_cast<int>(par.GetTipoComissaoServicos());
    cbTipoRelatorio->SetItemIndex(tcVenda);
    FrameFuncionario->Limpar();
    FrameEquipe->Limpar();
    FramePeriodo->Limpar();
    frameFiltroCliente->Limpar();
    FrameCidade->Limpar();
    for (ui::TCheckBox* c : {chkQuebrarPagina, chkSimplificado, chkAgruparCidade, chkFiltrarComissao})
        c->SetChecked(false);
    edComIni->SetText("");
    edComFIN->SetText("");
    // Called outright so that the limits are disabled along with the cleared box, without
    // depending on whether setting it from code fires the click.
    chkFiltrarComissaoClick();
    // This box and the next two come from the settings that VisualizaImprime stores under the same
    // names, so they last between runs while the filters are cleared.
    chkPercentual->SetChecked(LerConfiguracaoBool("relatorios.comissao.mostrar_percentual", false, true));
    chkAgruparFormaPagamento->SetChecked(LerConfiguracaoBool("relatorios.comissao_recebimentos.agrupar_fp", false, true));
    chkListarRegistrosJaVinculadosContaPagar->SetChecked(
        LerConfiguracaoBool("relatorios.comissao_recebimentos.listar_vinculados_conta_pagar", true, true));
    RGTipoVenda->SetItemIndex(-1);
    chkVenda->SetChecked(true);
    // When the service commission parameter is 0, this kind of commission is neither offered nor
    // ticked.
    chkExecucaoServico->SetEnabled(FTipoComissaoServicos != 0);
    chkExecucaoServico->SetChecked(FTipoComissaoServicos != 0);
    TFormMSelecRel::NovaSelecao();
    // During construction the combo may not be able to take the focus yet, hence the test.
    if (cbTipoRelatorio->CanFocus()) cbTipoRelatorio->SetFocus();
    // Comes last because it reads the boxes set above: the subtotal box depends on the simplified
    // one already being cleared.
    cbTipoRelatorioChange();
}

// Runs the two layouts built in this file. The lambda captures by reference and receives whether
// to preview or print. The caller passes just the mixed and collection types, so the else branch
// stands for collection.
void TFormSEComissao::executarLayout(ui::TObject* Sender, int tipo) {
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        TFormREComissao* r = nullptr;
        if (tipo == tcMisto) {
            auto* m = ui::New<TFormREComissaoVendaMista>(this);
            r = m;
            // Has to precede Montar, which fixes the width of the commission column from this
            // flag. Both calls go through the concrete pointer, since the common base does not
            // declare Montar.
            m->MostrarPercentual = chkPercentual->Checked();
            m->Montar();
        } else {
            auto* c = ui::New<TFormREComissaoCobranca>(this);
            r = c;
            c->MostrarPercentual = chkPercentual->Checked();
            c->Montar();
        }
        // The report form is freed on both ways out, and the error is passed on after the release.
        try {
            r->SetQuebrarPagina(chkQuebrarPagina->Checked());
            // This rewrites the query text, so it comes before the parameters are filled in.
            r->SetAgruparCidade(chkAgruparCidade->Checked());
            const bool filtrar = chkFiltrarComissao->Checked();
            const double ini = NumeroDigitado(edComIni), fin = NumeroDigitado(edComFIN);
            r->SetTitulo(TituloComissao(r->GetTitulo(), FDataInicial, FDataFinal, "", filtrar, ini, fin));
            r->SetParamInteger("FUNCIONARIO", FrameFuncionario->GetCodigo());
            r->SetParamValor("DATAINI", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataInicial));
            r->SetParamValor("DATAFIN", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataFinal));
            r->SetParamInteger("CLIENTE", frameFiltroCliente->GetCodigo());
            r->SetParamValor("COMINI", db::TFieldType::ftFloat, rtl::Variant(ini));
            r->SetParamValor("COMFIN", db::TFieldType::ftFloat, rtl::Variant(fin));
            r->SetParamInteger("FILTRARCOMISSAO", filtrar ? 1 : 0);
            r->SetParamString("CIDADE", rtl::Trim(FrameCidade->Text()));
            // A blank city turns the filter off; otherwise the empty text would be compared with
            // city names and leave the report without rows.
            r->SetParamInteger("temCIDADE", rtl::Trim(FrameCidade->Text()).empty() ? 0 : 1);
            // The parameter exists only in the mixed query. It chooses the base and shares its
            // name with the result column VALOR_BASE.
            if (tipo == tcMisto) r->SetParamInteger("VALOR_BASE", FValorBaseComissaoRec);
            r->Executar(visualizar);
        } catch (...) {
            ui::Free(r);
            throw;
        }
        ui::Free(r);
    });
}

// An invalid period ends the method before anything is run or stored. The settings are written
// after the report, so an exception raised by the run leaves the earlier ones in place.
void TFormSEComissao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    const int tipo = cbTipoRelatorio->ItemIndex();
    if (tipo == tcMisto || tipo == tcCobranca) {
        executarLayout(Sender, tipo);
    } else {
        const std::string cidade = rtl::Trim(FrameCidade->Text());
        TParametroArray p;
        AdicionarParametro(p, "FUNCIONARIO", rtl::Variant(FrameFuncionario->GetCodigo()));
        AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
        AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
        AdicionarParametro(p, "CLIENTE", rtl::Variant(frameFiltroCliente->GetCodigo()));
        AdicionarParametro(p, "COMINI", rtl::Variant(NumeroDigitado(edComIni)));
        AdicionarParametro(p, "COMFIN", rtl::Variant(NumeroDigitado(edComFIN)));
        AdicionarParametro(p, "FILTRARCOMISSAO", rtl::Variant(Marcado(chkFiltrarComissao)));
        AdicionarParametro(p, "CIDADE", rtl::Variant(cidade));
        AdicionarParametro(p, "temCIDADE", rtl::Variant(cidade.empty() ? 0 : 1));
        AdicionarParametro(p, "MOSTRAR_PERCENTUAL", rtl::Variant(Marcado(chkPercentual)));
        AdicionarParametro(p, "QUEBRAR_PAGINA", rtl::Variant(Marcado(chkQuebrarPagina)));
        AdicionarParametro(p, "AGRUPAR_CIDADE", rtl::Variant(Marcado(chkAgruparCidade)));
        AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(Marcado(chkSimplificado)));
        // Stands for the sale type; the branches below replace it for receipts, services and
        // indication. Parameters that belong to one type are added beside its template name, so
        // the two have to be kept in step.
        const char* modelo = "ComissaoVenda1";
        if (tipo == tcRecebimento) {
            AdicionarParametro(p, "VALOR_BASE_COMISSAO_RECEBIMENTOS", rtl::Variant(FValorBaseComissaoRec));
            AdicionarParametro(p, "AGRUPAR_FORMA_PAGAMENTO", rtl::Variant(Marcado(chkAgruparFormaPagamento)));
            AdicionarParametro(p, "MOSTRAR_COMISSAO_VENDA", rtl::Variant(Marcado(chkVenda)));
            AdicionarParametro(p, "MOSTRAR_COMISSAO_EXECUCAO_SERVICO", rtl::Variant(Marcado(chkExecucaoServico)));
            AdicionarParametro(p, "LISTAR_VINCULADOS_CONTA_PAGAR",
                               rtl::Variant(Marcado(chkListarRegistrosJaVinculadosContaPagar)));
            modelo = "ComissaoRecbto1";
        } else {
            const int tv = RGTipoVenda->ItemIndex();
            // No choice in the group gives an empty text, the first button "V" and the second "P".
            AdicionarParametro(p, "TIPOVENDA", rtl::Variant(std::string(tv == 0 ? "V" : tv == 1 ? "P" : "")));
            if (tipo == tcServicos) {
                AdicionarParametro(p, "EQUIPE", rtl::Variant(FrameEquipe->GetCodigo()));
                AdicionarParametro(p, "AGRUPAR_PEDIDO", rtl::Variant(Marcado(chkAgruparPedido)));
                modelo = "ComissaoServico1";
            } else if (tipo == tcIndicacao) {
                modelo = "ComissaoIndicacao1";
            }
        }
        ExecutarRelatorio(Sender, modelo, p);
    }
    GravarConfiguracao("relatorios.comissao.mostrar_percentual", TipoConfigBooleano,
                       rtl::Variant(chkPercentual->Checked() ? 1 : 0));
    // These two boxes are enabled for receipts alone, so for other types their state is not a
    // choice of the user and must not overwrite the stored one.
    if (tipo == tcRecebimento) {
        GravarConfiguracao("relatorios.comissao_recebimentos.agrupar_fp", TipoConfigBooleano,
                           rtl::Variant(chkAgruparFormaPagamento->Checked() ? 1 : 0));
        GravarConfiguracao("relatorios.comissao_recebimentos.listar_vinculados_conta_pagar", TipoConfigBooleano,
                           rtl::Variant(chkListarRegistrosJaVinculadosContaPagar->Checked() ? 1 : 0));
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
