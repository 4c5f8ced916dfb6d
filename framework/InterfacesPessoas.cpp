#include "framework/InterfacesPessoas.h"

namespace quarv {

namespace {

constexpr const char* kPessoas = "Cadastro de pessoas";

class TPessoasIndisponiveis : public IServicosPessoas {
public:
    TDMCadastro* CriarDMFuncionarios(ui::TComponent*, bool) override { ServicoIndisponivel(kPessoas); }
    void SetMostrarInativosFuncionarios(TDMCadastro&, bool) override { ServicoIndisponivel(kPessoas); }
    TDMCadastro* CriarDMClientes(ui::TComponent*, bool) override { ServicoIndisponivel(kPessoas); }
    void SetOcultarInativos(TDMCadastro&, bool) override { ServicoIndisponivel(kPessoas); }
    void SetOcultarBloqueados(TDMCadastro&, bool) override { ServicoIndisponivel(kPessoas); }
};
using TRegistroPessoas = TRegistroServico<IServicosPessoas, TPessoasIndisponiveis>;

}  // namespace

void RegistrarServicosPessoas(IServicosPessoas* servicos) { TRegistroPessoas::Registrar(servicos); }
IServicosPessoas& ServicosPessoas() { return TRegistroPessoas::Atual(); }
bool ServicosPessoasDisponiveis() { return TRegistroPessoas::Disponivel(); }

}  // namespace quarv
