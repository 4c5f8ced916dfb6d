/*
 * Keeps a price-table code and an integer of the host in step: typing, a search, a loaded record
 * and a clear each end by copying the current code through the pointer given to SetVariavel. Code
 * 0 is answered here with the fixed cash text instead of a lookup. The pointer may be null, but
 * once set it must stay valid as long as the frame can change.
 */
#include "business/products/filtroPreco.h"

#include "common/UnitDados.h"
#include "platform/ui/StdCtrls.h"
#include "registers/PequenosCadastrosDados.h"

namespace quarv {

namespace {
constexpr const char* AVista = "A VISTA";
}

TframeFiltroPreco::TframeFiltroPreco(ui::TComponent* AOwner) : TFrameFiltroCodigo(AOwner) {
    SetName("frameFiltroPreco");
    FDMPrecos = ui::New<TDMPrecos>(nullptr, nullptr, true, true);
    Inicializar("Preço", FDMPrecos, "CODIGO", "DESCRICAO", "##0");
    edDescricao->SetReadOnly(true);
    SemAlteracao([&] { edDescricao->SetText(AVista); });
    // A handler already on the box is kept and runs first, so the host's integer is written after
    // the earlier reaction to the edit.
    auto alterado = edCodigo->OnChange;
    edCodigo->OnChange = [this, alterado](ui::TObject* s) {
        if (alterado) alterado(s);
        manterVariavel();
    };
}

// The module was created without an owner, so the frame has to free it.
TframeFiltroPreco::~TframeFiltroPreco() { ui::Free(FDMPrecos); }

void TframeFiltroPreco::SetVariavel(int* Variavel) {
    FPrecoHost = Variavel;
    manterVariavel();
}

void TframeFiltroPreco::manterVariavel() {
    if (FPrecoHost) *FPrecoHost = GetCodigo();
}

void TframeFiltroPreco::Limpar() {
    TFrameFiltroCodigo::Limpar();
    SemAlteracao([&] { edDescricao->SetText(AVista); });
    manterVariavel();
}

void TframeFiltroPreco::BuscarPorCodigo() {
    if (GetCodigo() == 0) {
        SemAlteracao([&] { edDescricao->SetText(AVista); });
        Alterado();
    } else {
        TFrameFiltroCodigo::BuscarPorCodigo();
    }
    manterVariavel();
}

void TframeFiltroPreco::CarregarRegistroAtual() {
    TFrameFiltroCodigo::CarregarRegistroAtual();
    manterVariavel();
}

}  // namespace quarv
