/*
 * Ties window classes to the menu items that open them, and calls the other units that register
 * their own. The strings are lookup keys, so they must stay exactly as the menu spells them,
 * "Pases1" included.
 */
#include "registers/Cadastros.h"

#include "common/MenuPrincipal.h"
#include "registers/CadastrosProdutoForm.h"
#include "registers/CentroCustoForm.h"
#include "registers/DespesaForm.h"
#include "registers/GrupoForm.h"
#include "registers/ListagemFuncionariosSelecao.h"
#include "registers/Paises.h"
#include "registers/UnitBancos.h"
#include "registers/UnitPrazos.h"
#include "registers/VariacaoIndices.h"

namespace quarv {

void RegistrarTelasCadastrosBasicos() {
    RegistrarTela<TFormBancos>("Bancos1");
    RegistrarTela<TFormPrazos>("Prazos1");
    RegistrarTela<TFormPaises>("Pases1");
    RegistrarTela<TFormCentroCusto>("CentrosdeCusto1");
    RegistrarTela<TFormDespesa>("Despesas1");
    RegistrarTela<TFormGrupo>("GruposdeDespesas1");
    RegistrarTelasIndices();
    RegistrarTelasCadastrosProduto();
    RegistrarSelecoesConvenioFuncionarios();
}

}  // namespace quarv
