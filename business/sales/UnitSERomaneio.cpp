/*
 * Prints the list of goods of a delivery lot as fixed-width text and provides the window that
 * selects it. MontarRomaneio reads the rows through SP_ROMANEIO, merges those of the same product,
 * and writes header, groups, items and totals by line and column into a TPaginaTexto.
 * ImprimirRomaneio creates the page and sends the result to preview or printer. The form only
 * gathers the lot and the options and keeps the choice to show values in the ini file. Column
 * widths in headings, items and totals depend on each other and have to be changed together.
 */
#include "business/sales/UnitSERomaneio.h"

#include <cmath>
#include <vector>

#include "business/sales/FiltrosEntregaTroca.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/PaginaTexto.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Columns of the page; the frame, the rules and the header positions are computed from it, and
// ImprimirRomaneio creates the page with it.
constexpr int Largura = 136;
// The last line on which an item may start; a line counter beyond it causes a page break.
constexpr int UltimaLinha = 64;

// The text cut or padded with blanks on the right to the width.
std::string ajustado(const std::string& texto, int largura) {
    return rtl::Format("%-" + std::to_string(largura) + "." + std::to_string(largura) + "s", {texto});
}

// The number in the mask, right-aligned in the width (a longer one stays whole).
std::string numero(double n, const char* mascara, int largura) {
    return rtl::Format("%" + std::to_string(largura) + "s", {rtl::FormatFloat(mascara, n)});
}

// Blanks go on the left. The width is a minimum, so a longer text stays whole and pushes what
// follows to the right.
std::string direita(const std::string& texto, int largura) {
    return rtl::Format("%" + std::to_string(largura) + "s", {texto});
}

// Pads on the left only, and cuts a text that fills or exceeds the width. The 39-character title
// in a width of 100 leaves 61, so it gets 30 blanks.
std::string centrado(const std::string& texto, int largura) {
    const int resto = largura - static_cast<int>(rtl::Length(texto));
    return resto <= 0 ? rtl::Copy(texto, 1, largura) : std::string(static_cast<size_t>(resto / 2), ' ') + texto;
}

// The clamp matters because a negative count converted to size_t would ask for an enormous string.
std::string tracos(int n) { return std::string(static_cast<size_t>(std::max(0, n)), '-'); }

// One row of goods as read, and also the accumulator when the rows of a product are added up.
struct TLinhaRomaneio {
    std::string Produto, Descricao, Embalagem, Locacao, DescSecao;
    int Secao = 0;
    double Quant = 0, Peso = 0;
    rtl::Currency Desconto, Soma;
};

}  // namespace

// Returns the distinct cities of the lot's orders in one comma-separated text. The aggregate gives
// null for a lot without orders, which becomes an empty string.
std::string CidadesDoLote(int Lote, db::TIBDatabase* bd) {
    std::string cidades;
    ConsultarLinhas(
        "select list(distinct CI.CIDADE, ', ') from LOTE_VENDA LV inner join VENDAS VD on (VD.NUMERO = LV.VENDA) "
        "inner join ENDERECOS EN on (EN.ID = VD.ENDERECO) inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) where "
        "LV.LOTE = :LOTE",
        [&](db::TIBSQL& q) { q.ParamByName("LOTE")->SetAsInteger(Lote); },
        [&](db::TIBSQL& q) { cidades = q.Fields(0)->IsNull() ? std::string() : q.Fields(0)->AsString(); }, bd);
    return cidades;
}

// The rows are loaded completely before anything is written, so the loop can look ahead to the
// next row. A lot without goods still gets a header and a total line of zeros.
void MontarRomaneio(TPaginaTexto& Pagina, int Lote, bool Carregamento, bool AgruparSecao, bool AgruparLocacao,
                    bool MostrarValores, db::TIBDatabase* bd) {
    bd = bd ? bd : GetBancoDados();
    // Grouping applies only to the loading layout, and the section wins if both groupings are
    // asked for.
    const bool porSecao = Carregamento && AgruparSecao, porLocacao = Carregamento && AgruparLocacao && !porSecao;
    // The goods, the rows of a product together.
    std::vector<TLinhaRomaneio> linhas;
    // The sort order must match the grouping, because groups and equal products are recognised
    // only in adjacent rows. PR.SECAO after the description keeps two sections of the same name
    // apart, and PRODUTO at the end keeps a product's rows together.
    ConsultarLinhas(
        std::string("select SPR.PRODUTO, SPR.DESCRICAO, SPR.QUANT, SPR.PESO, SPR.VALORUNIT, SPR.DESCONTO, SPR.SOMA, "
                    "PR.SECAO, SE.DESCRICAO DESCSECAO, PR.LOCACAO, PR.EMBALAGEM from SP_ROMANEIO(:LOTE) SPR inner "
                    "join PRODUTOS PR on (PR.CODIGO = SPR.PRODUTO) inner join SECOES SE on (SE.CODIGO = PR.SECAO) ") +
            (porSecao     ? "order by SE.DESCRICAO, PR.SECAO, SPR.DESCRICAO, SPR.PRODUTO"
             : porLocacao ? "order by PR.LOCACAO, SPR.DESCRICAO, SPR.PRODUTO"
                          : "order by SPR.DESCRICAO, SPR.PRODUTO"),
        [&](db::TIBSQL& q) { q.ParamByName("LOTE")->SetAsInteger(Lote); },
        [&](db::TIBSQL& q) {
            TLinhaRomaneio l;
            l.Produto = rtl::Trim(q.FieldByName("PRODUTO")->AsString());
            l.Descricao = rtl::Trim(q.FieldByName("DESCRICAO")->AsString());
            l.Quant = q.FieldByName("QUANT")->AsFloat();
            l.Peso = q.FieldByName("PESO")->AsFloat();
            l.Desconto = q.FieldByName("DESCONTO")->AsCurrency();
            l.Soma = q.FieldByName("SOMA")->AsCurrency();
            l.Secao = q.FieldByName("SECAO")->AsInteger();
            l.DescSecao = rtl::Trim(q.FieldByName("DESCSECAO")->AsString());
            l.Locacao = rtl::Trim(q.FieldByName("LOCACAO")->AsString());
            l.Embalagem = rtl::Trim(q.FieldByName("EMBALAGEM")->AsString());
            linhas.push_back(std::move(l));
        },
        bd);
    int pedidos = 0, clientes = 0;
    // Counts each order and each client once, however many orders a client has in the lot. Without
    // a GROUP BY one row comes back even for an empty lot, giving 0 and 0.
    ConsultarLinhas(
        "select count(distinct LV.VENDA), count(distinct VD.CLIENTE) from LOTE_VENDA LV inner join VENDAS VD on "
        "(VD.NUMERO = LV.VENDA) where LV.LOTE = :LOTE",
        [&](db::TIBSQL& q) { q.ParamByName("LOTE")->SetAsInteger(Lote); },
        [&](db::TIBSQL& q) {
            pedidos = q.Fields(0)->AsInteger();
            clientes = q.Fields(1)->AsInteger();
        },
        bd);
    const std::string empresa = TParametros(bd).GetNome();
    // linha is the next free line, shared with the lambdas below; cabecalho sets it to 10, under
    // the headings.
    int pagina = 1, linha = 1;
    auto cabecalho = [&] {
        const rtl::TDateTime agora = AgoraLojaPadrao();
        Pagina.Escrever(1, 1, "DATA: " + rtl::FormatDateTime("dd/mm/yyyy", agora));
        Pagina.Escrever(1, 19, centrado(empresa, Largura - 36));
        Pagina.Escrever(1, Largura - 18, direita("PÁGINA: " + std::to_string(pagina), 18));
        Pagina.Escrever(2, 1, "HORA: " + rtl::FormatDateTime("hh:nn:ss", agora));
        Pagina.Escrever(2, 19, centrado("R O M A N E I O   D E   P R O D U T O S", Largura - 36));
        // Five plus signs and 16 + 17 + 16 + 82 dashes make 136 columns. The widths in the next
        // row fit these cells: the city text, for instance, gets 136 - 64 = 72 characters, plus 10
        // for its label and blanks.
        const std::string moldura = "+" + tracos(16) + "+" + tracos(17) + "+" + tracos(16) + "+" + tracos(Largura - 54) + "+";
        Pagina.Escrever(4, 1, moldura);
        Pagina.Escrever(5, 1,
                        rtl::Format("| Nº LOTE: %s | CLIENTES: %s | PEDIDOS: %s | CIDADE: %s |",
                                    {rtl::FormatFloat("00000", Lote), direita(std::to_string(clientes), 5),
                                     direita(std::to_string(pedidos), 5), ajustado(CidadesDoLote(Lote, bd), Largura - 64)}));
        Pagina.Escrever(6, 1, moldura);
        std::string titulos = Carregamento
                                  ? "PRODUTO      DESCRICAO                                   EMBALAGEM  LOCAÇÃO        "
                                    "QUANT.       PESO KG"
                                  : "PRODUTO      DESCRICAO                                   EMBALAGEM         QUANT.    "
                                    "   PESO KG";
        if (MostrarValores) titulos += Carregamento ? "  VALOR UNIT.           SOMA" : "   VALOR UNIT.   DESCONTO           SOMA";
        Pagina.Escrever(8, 1, titulos);
        Pagina.Escrever(9, 1, tracos(Largura));
        linha = 10;
    };
    // The page number must go up before the header is written, since the header prints it.
    auto novaPagina = [&] {
        Pagina.NovaPagina();
        ++pagina;
        cabecalho();
    };
    cabecalho();
    double totQuant = 0, totPeso = 0, totUnit = 0;
    rtl::Currency totDesconto, totSoma;
    size_t i = 0;
    while (i < linhas.size()) {
        // Section and location are copied because i moves on while the group is printed; they are
        // what the following rows are compared with.
        const int secao = linhas[i].Secao;
        const std::string locacao = linhas[i].Locacao;
        // The heading takes two lines and is written once per group, so it is not repeated when a
        // group continues on a new page.
        if (porSecao || porLocacao) {
            Pagina.Escrever(linha, 5, porSecao ? "SEÇÃO: " + rtl::FormatFloat("00000", secao) + " - " + linhas[i].DescSecao
                                               : "LOCAÇÃO: " + locacao);
            ++linha;
            Pagina.Escrever(linha, 1, tracos(Largura));
            ++linha;
        }
        // Without grouping both conditions hold for each row, so this loop runs through the whole
        // list in a single pass of the outer one.
        while (i < linhas.size() && (!porSecao || linhas[i].Secao == secao) &&
               (!porLocacao || linhas[i].Locacao == locacao)) {
            TLinhaRomaneio p = linhas[i];
            // Adds the following rows of the same product and leaves i on the first row of the
            // next. Rows of 10 for 25.00 and 5 for 11.00 print as one line of 15 for 36.00.
            for (++i; i < linhas.size() && linhas[i].Produto == p.Produto; ++i) {
                p.Quant += linhas[i].Quant;
                p.Peso += linhas[i].Peso;
                p.Desconto += linhas[i].Desconto;
                p.Soma += linhas[i].Soma;
            }
            // An average over the merged rows, 36.00 / 15 = 2.40 in that case. A quantity of
            // practically zero gives 0 instead of a division by zero.
            const double unitario = std::fabs(p.Quant) < 1e-12 ? 0 : p.Soma.ToDouble() / p.Quant;
            std::string texto = ajustado(p.Produto, 12) + " " + ajustado(p.Descricao, 43) + " " + ajustado(p.Embalagem, 10);
            // The loading layout adds the location and leaves out the discount; the other one has
            // the discount but no location.
            if (Carregamento) {
                texto += " " + ajustado(p.Locacao, 10) + " " + numero(p.Quant, "###,##0.00", 10) + "    " +
                         numero(p.Peso, "###,##0.00", 10);
                if (MostrarValores)
                    texto += " " + numero(unitario, "#,###,##0.00", 12) + " " + numero(p.Soma.ToDouble(), "###,###,##0.00", 14);
            } else {
                texto += "    " + numero(p.Quant, "###,##0.00", 10) + "    " + numero(p.Peso, "###,##0.00", 10);
                if (MostrarValores)
                    texto += "    " + numero(unitario, "###,##0.00", 10) + " " + numero(p.Desconto.ToDouble(), "###,##0.00", 10) +
                             "   " + numero(p.Soma.ToDouble(), "#,###,##0.00", 12);
            }
            Pagina.Escrever(linha, 1, texto);
            totQuant += p.Quant;
            totPeso += p.Peso;
            totUnit += unitario;
            totDesconto += p.Desconto;
            totSoma += p.Soma;
            linha += Carregamento ? 2 : 1;
            // Breaks only while rows remain; after the last row the code below the loop decides
            // where the total goes.
            if (linha > UltimaLinha && i < linhas.size()) {
                Pagina.Escrever(linha, 1, tracos(Largura));
                novaPagina();
            }
        }
    }
    // No room is left for the total, so the page is closed with a rule, held within the page by
    // std::min, and the total goes under a fresh header.
    if (linha > UltimaLinha) {
        Pagina.Escrever(std::min(linha, Pagina.Linhas()), 1, tracos(Largura));
        novaPagina();
    } else if (linha > 10) {
        Pagina.Escrever(linha, 1, tracos(Largura));
        ++linha;
    }
    std::string total = "TOTAL GERAL: ";
    // The paddings put each total under its column. For loading, quantity ends at column 89 (13 +
    // 19 + 44 + 13), weight at 103 and the sum at 131, just as in the item lines.
    if (Carregamento) {
        total += direita(MostrarValores ? rtl::FormatFloat("(R$ ###,###,##0.00)", totSoma.ToDouble()) : std::string(), 19) +
                 direita(">>>>>>>>", 44) + numero(totQuant, "##,###,##0.00", 13) + " " +
                 numero(totPeso, "##,###,##0.00", 13) + std::string(14, ' ') +
                 (MostrarValores ? numero(totSoma.ToDouble(), "###,###,##0.00", 14) : std::string(14, ' '));
    } else {
        // Here quantity ends at column 81, weight at 95, unit value at 109, discount at 120 and
        // the sum at 135. The totals use wider fields than the items and fewer blanks between
        // them.
        total += direita(">>>>>>>>", 55) + numero(totQuant, "##,###,##0.00", 13) + " " +
                 numero(totPeso, "##,###,##0.00", 13) + " " +
                 (MostrarValores ? numero(totUnit, "##,###,##0.00", 13) + " " + numero(totDesconto.ToDouble(), "###,##0.00", 10) +
                                       " " + numero(totSoma.ToDouble(), "###,###,##0.00", 14)
                                 : std::string(13 + 1 + 10 + 1 + 14, ' '));
    }
    Pagina.Escrever(linha, 1, total);
    ++linha;
    Pagina.Escrever(linha, 1, tracos(Largura));
}

void ImprimirRomaneio(int Lote, bool Carregamento, bool AgruparSecao, bool AgruparLocacao, bool MostrarValores,
                      bool Visualizar) {
    TPaginaTexto pagina(66, Largura, 17, 6);
    MontarRomaneio(pagina, Lote, Carregamento, AgruparSecao, AgruparLocacao, MostrarValores);
    ImprimirPaginaTexto(pagina, "Romaneio de Produtos", Visualizar);
}

TFormSERomaneio::TFormSERomaneio(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSERomaneio");
    SetCaption("Romaneio de produtos - Seleção");
    SetClientWidth(480);
    SetClientHeight(220);
    FrameLote = ColocarFrame<TframeFiltroLotePedidos>(SbSelecao, this, "FrameLote", 8, 8);
    int y = FrameLote->Top() + FrameLote->Height() + 8;
    chkCarregamento = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkCarregamento", 8, y, 200, 17, "Carregamento");
    chkAgruparSecao = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparSecao", 24, y + 22, 200, 17, "Agrupar por seção");
    chkAgruparLocacao =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparLocacao", 24, y + 44, 200, 17, "Agrupar por locação");
    chkMostrarValores =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkMostrarValores", 8, y + 70, 200, 17, "Mostrar valores");
    // The grouping boxes can be used only while loading is ticked, matching MontarRomaneio, which
    // ignores them otherwise.
    chkAgruparSecao->SetEnabled(false);
    chkAgruparLocacao->SetEnabled(false);
    chkCarregamento->OnClick = [this](ui::TObject*) {
        chkAgruparSecao->SetEnabled(chkCarregamento->Checked());
        chkAgruparLocacao->SetEnabled(chkCarregamento->Checked());
    };
    const std::vector<ui::TCheckBox*> grupos = {chkAgruparSecao, chkAgruparLocacao};
    // The handlers keep their own copy of the group, since the local vector is gone when the
    // constructor returns.
    for (ui::TCheckBox* c : grupos) c->OnClick = [grupos](ui::TObject* s) { MarcarExclusivo(s, grupos); };
    NovaSelecao();
}

// Remembers the lot as well as showing it, so that NovaSelecao returns to this lot and not to an
// empty field.
void TFormSERomaneio::SetLote(int Lote) {
    FLote = Lote;
    FrameLote->SetLote(Lote);
}

void TFormSERomaneio::NovaSelecao() {
    FrameLote->SetLote(FLote);
    chkCarregamento->SetChecked(false);
    chkAgruparSecao->SetChecked(false);
    // The machine's choice is the default of the user's.
    const bool padrao = GetIniFile2().ReadBool("Romaneio", "MostrarValores", true);
    // With the key in neither ini file the box starts ticked.
    chkMostrarValores->SetChecked(GetIniFile().ReadBool("Romaneio", "MostrarValores", padrao));
    TFormMSelecRel::NovaSelecao();
    // The constructor also gets here, when the edit may not yet be able to take the focus.
    if (FrameLote->edLote->CanFocus()) FrameLote->edLote->SetFocus();
}

// The option is stored only after printing, so an exception from ImprimirRomaneio leaves the saved
// choice unchanged and skips the base class step.
void TFormSERomaneio::VisualizaImprime(ui::TObject* Sender) {
    ImprimirRomaneio(FrameLote->GetLote(), chkCarregamento->Checked(), chkAgruparSecao->Checked(),
                     chkAgruparLocacao->Checked(), chkMostrarValores->Checked(), Visualizando(Sender));
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteBool("Romaneio", "MostrarValores", chkMostrarValores->Checked());
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
