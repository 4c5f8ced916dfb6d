/*
 * Builds the selection form for products on promotion and the report it prints. VisualizaImprime
 * checks the percentage range, creates a TFormREProdPromocao for that one run, fills its named
 * parameters and executes it. The report's constructor only sets the query text and the bands, so
 * the parameters must be bound before Executar. A section or supplier of zero, or a blank product
 * code, switches that filter off inside the SQL itself, so the query text stays the same whatever
 * is chosen.
 */
#include "business/reports/UnitSEProdPromocao.h"

#include "business/products/filtroSecao.h"
#include "business/reports/FiltrosRelatorios.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {


std::string texto(double x, double w, const std::string& conteudo, bool direita = false, bool negrito = false) {
    return "<text size=\"8\" left=\"" + std::to_string(x) + "\" top=\"0\" width=\"" + std::to_string(w) +
           "\" height=\"5\"" + (direita ? " align=\"right\"" : "") + (negrito ? " bold=\"1\"" : "") + ">" + conteudo +
           "</text>";
}

// The promotion in force at DATA_HORA of the highest level, by product; a
// promotion of no percentage is not listed.
class TFormREProdPromocao : public TFormMRelatorio {
public:
    explicit TFormREProdPromocao(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREProdPromocao");
        SetTitulo("Produtos em Promoção");
        // A null start or end leaves that side open, and both limits count: a promotion ending
        // exactly at DATA_HORA is still in force.
        const std::string vigente = "(%1.DATAHORA_INICIO is null or %1.DATAHORA_INICIO <= :DATA_HORA) and "
                                    "(%1.DATAHORA_FIM is null or %1.DATAHORA_FIM >= :DATA_HORA)";
        // The same test serves two subqueries under different aliases: em("P2") turns
        // %1.DATAHORA_FIM into P2.DATAHORA_FIM. One shared text keeps the level choice and the
        // percentage filter agreed on what is in force.
        const auto em = [&vigente](const char* a) { return rtl::StringReplace(vigente, "%1", a, rtl::rfReplaceAll); };
        // P2 picks the level shown, while P3 decides whether the product is listed. With level 1
        // at 10% and level 2 at 30% in force, both of type '0', a range of 5 to 15 lists the
        // product because of level 1 but prints the 30% of level 2. The outer select then drops
        // rows with nothing to print: type '0' with a null or zero PROMG, type '1' only when PROMV
        // and PROMP are both null or zero, so 0 and 5 stays.
        QyRelatorio.SQL().SetText(
            "select X.* from (\n"
            "  select PR.CODIGO, PR.DESCRICAO, PR.PVISTA, PP.TIPO, PP.PROMG, PP.PROMV, PP.PROMP,\n"
            "    PP.DATAHORA_INICIO, PP.DATAHORA_FIM\n"
            "  from PRODUTOS PR\n"
            "  inner join PRODUTOS_PROMOCAO PP on (PP.CODIGO = PR.CODIGO and PP.NIVEL = (select max(P2.NIVEL)\n"
            "    from PRODUTOS_PROMOCAO P2 where P2.CODIGO = PR.CODIGO and " + em("P2") + "))\n"
            "  where (PR.SECAO = :SECAO or :SECAO = 0) and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n"
            "    and (coalesce(cast(:PRODUTO_INICIAL as varchar(16)), '') = '' or PR.CODIGO >= cast(:PRODUTO_INICIAL as varchar(16)))\n"
            "    and (coalesce(cast(:PRODUTO_FINAL as varchar(16)), '') = '' or PR.CODIGO <= cast(:PRODUTO_FINAL as varchar(16)))\n"
            "    and exists (select 1 from PRODUTOS_PROMOCAO P3 where P3.CODIGO = PR.CODIGO and " + em("P3") + "\n"
            "      and ((P3.TIPO = '0' and P3.PROMG between :PERC_INICIAL and :PERC_FINAL)\n"
            "        or (P3.TIPO = '1' and (P3.PROMV between :PERC_INICIAL and :PERC_FINAL\n"
            "          or P3.PROMP between :PERC_INICIAL and :PERC_FINAL))))\n"
            ") X\n"
            "where not ((X.TIPO = '0' and coalesce(X.PROMG, 0) = 0)\n"
            "  or (X.TIPO = '1' and coalesce(X.PROMV, 0) = 0 and coalesce(X.PROMP, 0) = 0))\n"
            "order by X.DESCRICAO, X.CODIGO");
        // Lefts and widths must match those of DetailBand1 column by column. The last column
        // starts at 161 and is 29 wide, so it ends at 190, the length of the rule.
        ColumnHeaderBand1 = {6, texto(0, 56, "Produto", false, true) + texto(57, 19, "À Vista R$", true, true) +
                                    texto(77, 8, "Tipo", false, true) + texto(86, 14, "% Geral", true, true) +
                                    texto(101, 14, "% Vista", true, true) + texto(116, 14, "% Prazo", true, true) +
                                    texto(131, 29, "Início", false, true) + texto(161, 29, "Fim", false, true) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        // Shows a percentage only for the type that uses it: perc("PROMV", "1") prints PROMV on a
        // type '1' row and '-' on a type '0' row.
        const auto perc = [](const char* campo, const char* tipo) {
            return std::string("[IIF(QyRelatorio.TIPO = '") + tipo + "', FormatFloat('##0.##%', QyRelatorio." + campo +
                   "), '-')]";
        };
        DetailBand1 = {5, texto(0, 56, "[QyRelatorio.CODIGO] - [QyRelatorio.DESCRICAO]") +
                              texto(57, 19, "[FormatFloat(',0.00', QyRelatorio.PVISTA)]", true) +
                              texto(77, 8, "[IIF(QyRelatorio.TIPO = '0', 'Geral', IIF(QyRelatorio.TIPO = '1', 'V/P', ''))]") +
                              texto(86, 14, perc("PROMG", "0"), true) + texto(101, 14, perc("PROMV", "1"), true) +
                              texto(116, 14, perc("PROMP", "1"), true) +
                              texto(131, 29, "[FormatDateTime('dd/mm/yyyy hh:nn', QyRelatorio.DATAHORA_INICIO)]") +
                              texto(161, 29, "[FormatDateTime('dd/mm/yyyy hh:nn', QyRelatorio.DATAHORA_FIM)]")};
        SummaryBand1 = {7, "<line left=\"0\" top=\"0.5\" width=\"190\" height=\"0\"/>" +
                               texto(0, 100, "Total Geral - Quant.: [IntToStr(COUNT())]", false, true)};
    }
};

}  // namespace

TFormSEProdPromocao::TFormSEProdPromocao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEProdPromocao");
    SetCaption("Produtos em Promoção - Seleção");
    SetClientWidth(560);
    SetClientHeight(260);
    ui::Place<ui::TLabel>(SbSelecao, this, "lblProduto", 8, 8, 60, 13, "Produto");
    FrameProdutoInicial = ColocarFrame<TframeFiltroProduto>(SbSelecao, this, "FrameProdutoInicial", 8, 24);
    FrameProdutoInicial->SetCaption("Inicial:");
    FrameProdutoFinal = ColocarFrame<TframeFiltroProduto>(SbSelecao, this, "FrameProdutoFinal", 8,
                                                          24 + FrameProdutoInicial->Height() + 4);
    FrameProdutoFinal->SetCaption("Final:");
    // Both frames must exist by now, since the first is given a pointer to the second.
    FrameProdutoInicial->SetFrameFinal(FrameProdutoFinal);
    int y = FrameProdutoFinal->Top() + FrameProdutoFinal->Height() + 8;
    FrameSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "FrameSecao", 8, y);
    // The frame receives the address of the form's field, but VisualizaImprime reads the code
    // through GetCodigo and not from FSecao.
    FrameSecao->SetVariavel(&FSecao);
    y += FrameSecao->Height() + 6;
    FrameFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "FrameFornecedor", 8, y);
    FrameFornecedor->SetVariavel(&FFornecedor);
    y += FrameFornecedor->Height() + 10;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblPercentual", 8, y + 3, 70, 13, "Percentual");
    ui::Place<ui::TLabel>(SbSelecao, this, "lblPercIni", 84, y + 3, 40, 13, "Inicial:");
    edPercINI = ui::Numero(ui::Place<ui::TEditNumero>(SbSelecao, this, "edPercINI", 126, y, 70, 21), "Percentual", "%");
    ui::Place<ui::TLabel>(SbSelecao, this, "lblPercFin", 208, y + 3, 34, 13, "Final:");
    edPercFIN = ui::Numero(ui::Place<ui::TEditNumero>(SbSelecao, this, "edPercFIN", 244, y, 70, 21), "Percentual", "%");
    // Comes last because it dereferences the frames and edits placed above.
    NovaSelecao();
}

void TFormSEProdPromocao::NovaSelecao() {
    FrameProdutoInicial->Limpar();
    FrameProdutoFinal->Limpar();
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
    // The starting range is 0 to 99 with both ends included, so a percentage above 99 matches only
    // after the final value is raised.
    edPercINI->SetText("0%");
    edPercFIN->SetText("99%");
    TFormMSelecRel::NovaSelecao();
}

void TFormSEProdPromocao::VisualizaImprime(ui::TObject* Sender) {
    const double inicial = NumeroDigitado(edPercINI), final = NumeroDigitado(edPercFIN);
    // Equal limits pass and select that exact percentage, as the SQL uses an inclusive between.
    // Reversed limits would match nothing, so they stop here with the focus on the initial field.
    if (final < inicial) {
        if (edPercINI->CanFocus()) edPercINI->SetFocus();
        throw rtl::Exception("Percentual Final não pode ser inferior ao Inicial");
    }
    const std::string prodIni = rtl::Trim(FrameProdutoInicial->GetProduto()),
                      prodFin = rtl::Trim(FrameProdutoFinal->GetProduto());
    const int secao = FrameSecao->GetCodigo(), fornecedor = FrameFornecedor->GetCodigo();
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        auto* r = ui::New<TFormREProdPromocao>(this);
        // The report is freed on both paths: after a normal run, or in the handler before the
        // exception goes on to the caller.
        try {
            r->SetParamInteger("SECAO", secao);
            r->SetParamInteger("FORNECEDOR", fornecedor);
            r->SetParamValor("PERC_INICIAL", db::TFieldType::ftFloat, rtl::Variant(inicial));
            r->SetParamValor("PERC_FINAL", db::TFieldType::ftFloat, rtl::Variant(final));
            r->SetParamString("PRODUTO_INICIAL", prodIni);
            r->SetParamString("PRODUTO_FINAL", prodFin);
            // Both in-force tests read this one parameter, so the level and the percentage filter
            // are judged at the same moment.
            r->SetParamValor("DATA_HORA", db::TFieldType::ftDateTime, rtl::Variant::FromDate(AgoraLojaPadrao()));
            r->Executar(visualizar, true);
        } catch (...) {
            ui::Free(r);
            throw;
        }
        ui::Free(r);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
