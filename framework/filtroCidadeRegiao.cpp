/*
 * Stacks two independent column filters, one reading CIDADES.CIDADE and the other CLIENTES.REGIAO.
 * Clearing the frame or giving it a database passes the call to both halves, and neither choice
 * narrows the other.
 */
#include "framework/filtroCidadeRegiao.h"

namespace quarv {

TframeFiltroCidadeRegiao::TframeFiltroCidadeRegiao(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 205, 49);
    frameFiltroCidade = ui::Place<TframeFiltroCampo>(this, this, "frameFiltroCidade", 0, 0, 205, 21);
    frameFiltroCidade->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    // Starts 7 pixels under the first box (21 to 28) and ends at 49, the frame's height.
    frameFiltroRegiao = ui::Place<TframeFiltroCampo>(this, this, "frameFiltroRegiao", 0, 28, 205, 21);
    frameFiltroRegiao->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    frameFiltroCidade->Inicializar("Cidade", "CIDADES", "CIDADE", 0);
    frameFiltroRegiao->Inicializar("Regiao", "CLIENTES", "REGIAO", 0);
}

void TframeFiltroCidadeRegiao::Limpar() {
    frameFiltroCidade->Limpar();
    frameFiltroRegiao->Limpar();
}

void TframeFiltroCidadeRegiao::SetBancoDados(db::TIBDatabase* bd) {
    frameFiltroCidade->SetBancoDados(bd);
    frameFiltroRegiao->SetBancoDados(bd);
}

}  // namespace quarv
