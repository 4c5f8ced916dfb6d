/*
 * Moves items of one kind between an available and a chosen list. The constructor reads the kind's
 * items into FItens, which afterwards stays unchanged, and fills the chosen list from the given
 * codes. Adicionar, Remover and SetSelecao change only the chosen list, then AtualizarDisponivel
 * derives the available one from both. Items are matched by their whole text, and the codes are
 * parsed back out of that text.
 */
#include "framework/SelecaoMultiplaDialog.h"

#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace rtl;

namespace quarv {

namespace {

struct TConsultasTipo {
    const char* Itens;
    const char* Descricao;   // null: the kind has no codes
};

// Indexed by the kind, so the rows must follow the order of TTipoSelecaoMultipla: smPrecos is 4
// and takes the fifth row, PRECOS.
const TConsultasTipo consultas[] = {
    {"select distinct REGIAO from CLIENTES", nullptr},
    {"select CODIGO, DESCRICAO from CLASSESCLI", "select DESCRICAO from CLASSESCLI where CODIGO = :CODIGO"},
    {"select CODIGO, DESCRICAO from SECOES", "select DESCRICAO from SECOES where CODIGO = :CODIGO"},
    {"select distinct LOCACAO from PRODUTOS", nullptr},
    {"select CODIGO, DESCRICAO from PRECOS", "select DESCRICAO from PRECOS where CODIGO = :CODIGO"},
    {"select CODIGO, DESCRICAO from PRAZOS", "select DESCRICAO from PRAZOS where CODIGO = :CODIGO"},
};

// Both the items read and the given codes pass through here; the same code and description must
// give the same text, or a chosen item would still be listed as available.
std::string Item(int Codigo, const std::string& Descricao) { return FormatFloat("00000", Codigo) + ":" + Descricao; }

}  // namespace

TdlgSelecaoMultipla::TdlgSelecaoMultipla(ui::TComponent* AOwner, const std::vector<int>& Selecionados, int Tipo)
    : TdlgModelo(AOwner) {
    SetName("dlgSelecaoMultipla");
    SetCaption("Seleção múltipla");
    SetClientWidth(520);
    SetClientHeight(330);
    // The base dialog's panel and buttons, placed for this dialog's size.
    DisporPainel(504, 278);

    ui::Place<ui::TLabel>(pnlDialog, this, "lblDisponivel", 10, 8, 200, 13, "Disponível");
    lbDisponivel = ui::Place<ui::TListBox>(pnlDialog, this, "lbDisponivel", 10, 24, 214, 244);
    lbDisponivel->MultiSelect = true;
    ui::Place<ui::TLabel>(pnlDialog, this, "lblSelecao", 280, 8, 200, 13, "Seleção");
    lbSelecao = ui::Place<ui::TListBox>(pnlDialog, this, "lbSelecao", 280, 24, 214, 244);
    lbSelecao->MultiSelect = true;
    btnAdicionar = ui::Place<ui::TButton>(pnlDialog, this, "btnAdicionar", 236, 110, 32, 25, ">");
    btnRemover = ui::Place<ui::TButton>(pnlDialog, this, "btnRemover", 236, 142, 32, 25, "<");
    btnAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
    lbDisponivel->OnDblClick = [this](ui::TObject*) {
        const int i = lbDisponivel->ItemIndex();
        if (i >= 0 && lbDisponivel->Selected(i)) Adicionar();
    };
    lbSelecao->OnDblClick = [this](ui::TObject*) { Remover(); };

    // The range is tested before the table is indexed, and the exception comes before a query is
    // run.
    if (Tipo < 0 || Tipo >= static_cast<int>(std::size(consultas)) || !consultas[Tipo].Descricao)
        throw Exception("no sql query");
    const TConsultasTipo& c = consultas[Tipo];
    ConsultarLinhas(c.Itens, {}, [this](db::TIBSQL& q) {
        if (q.FieldCount() >= 2) FItens.push_back(Item(q.Fields(0)->AsInteger(), q.Fields(1)->AsString()));
        else FItens.push_back(q.Fields(0)->AsString());
    });
    for (int codigo : Selecionados) {
        // Declared inside the loop so that a code without a row does not inherit the previous
        // description: 7 then reads "00007:".
        std::string descricao;
        ConsultarLinhas(
            c.Descricao, [codigo](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
            [&descricao](db::TIBSQL& q) { descricao = q.Fields(0)->AsString(); });
        lbSelecao->Items().Add(Item(codigo, descricao));
    }
    // Needs both FItens and the chosen list filled.
    AtualizarDisponivel();
}

std::vector<std::string> TdlgSelecaoMultipla::GetSelecao() const {
    std::vector<std::string> r;
    for (int i = 0; i < lbSelecao->Count(); ++i) r.push_back(lbSelecao->Items()[i]);
    return r;
}

// Replaces the whole choice; the texts are taken as given, without being looked up in FItens.
void TdlgSelecaoMultipla::SetSelecao(const std::vector<std::string>& Itens) {
    lbSelecao->Clear();
    for (const auto& i : Itens) lbSelecao->Items().Add(i);
    AtualizarDisponivel();
}

std::vector<int> TdlgSelecaoMultipla::GetCodigosSelecionados() const {
    std::vector<int> r;
    // In "00012:CALÇADOS" the ":" is at index 5, so "00012" is converted to 12. Without a ":" the
    // whole text is converted, and StrToInt raises when it is not a number.
    for (const auto& i : GetSelecao()) r.push_back(StrToInt(i.substr(0, i.find(':'))));
    return r;
}

// Rebuilding from FItens puts a removed item back in its original place instead of at the end.
void TdlgSelecaoMultipla::AtualizarDisponivel() {
    lbDisponivel->Clear();
    for (const auto& item : FItens) {
        bool escolhido = false;
        for (int i = 0; i < lbSelecao->Count() && !escolhido; ++i)
            escolhido = SameText(lbSelecao->Items()[i], item);
        if (!escolhido) lbDisponivel->Items().Add(item);
    }
}

void TdlgSelecaoMultipla::Adicionar() {
    // The available list is rebuilt only after the loop, so indexes and highlights hold while it
    // is read. Items highlighted together are appended in list order, not in the order clicked.
    for (int i = 0; i < lbDisponivel->Count(); ++i)
        if (lbDisponivel->Selected(i)) lbSelecao->Items().Add(lbDisponivel->Items()[i]);
    AtualizarDisponivel();
}

void TdlgSelecaoMultipla::Remover() {
    // Backwards, because a deletion shifts the later items down: with 1 and 2 highlighted, going
    // forward would delete 1, move 2 into its place and skip it.
    for (int i = lbSelecao->Count() - 1; i >= 0; --i)
        if (lbSelecao->Selected(i)) lbSelecao->Items().Delete(i);
    AtualizarDisponivel();
}

}  // namespace quarv
