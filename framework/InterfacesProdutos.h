#pragma once
// Products and stock, as the core and the register framework use them.
#include "framework/Interfaces.h"

namespace quarv {

class IServicosProdutos {
public:
    virtual ~IServicosProdutos() = default;
    // The product register module (master/detail register on PRODUTOS;
    // its main data set has at least CODIGO, DESCRICAO and
    // CARGA_TRIBUTARIA). Owned by dono; internal mode when modoInterno.
    virtual TDMCadastro* CriarDMProdutos(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) = 0;
    // False: later searches of the module leave out inactive products
    // (SITUACAO "I"). A new module shows them.
    virtual void SetMostrarInativos(TDMCadastro& produtos, bool mostrar) = 0;
    // After every login: each open product module reapplies its cost and
    // margin masks, each open product form its cost edit, for the current
    // user (Master or VerPCusto shows them).
    virtual void AplicarMascarasCusto() = 0;
    // The section filter frame ("Seção:"); it keeps *secao equal to the
    // chosen section code (0 = none) while it lives.
    virtual ui::TFrame* CriarFrameFiltroSecao(ui::TComponent* dono, int* secao) = 0;
    // Clears the section frame's choice.
    virtual void LimparFiltroSecao(ui::TFrame& frame) = 0;
    // The tax rules' search on the connection of dono: the code of the rule
    // chosen, 0 when none.
    virtual int PesquisarTributacao(TDMCadastro& dono) = 0;
};

// Registered by the products subsystem at start-up (null: not available).
void RegistrarServicosProdutos(IServicosProdutos* servicos);
IServicosProdutos& ServicosProdutos();
bool ServicosProdutosDisponiveis();

// The tax-rules register ("Tributações"), item Tributaes1.
const TTela* ClasseFormTributacoes();

}  // namespace quarv
