#include "framework/InterfacesPessoas.h"

namespace quarv {

namespace {

constexpr const char* kPessoas = "Cadastro de pessoas";

// No method here has a silent default, so callers that can do without the subsystem should test
// ServicosPessoasDisponiveis first.
class TPessoasIndisponiveis : public IServicosPessoas {
public:
    TDMCadastro* CriarDMFuncionarios(ui::TComponent*, db::TIBDatabase*, bool) override {
        ServicoIndisponivel(kPessoas);
    }
    void SetMostrarInativosFuncionarios(TDMCadastro&, bool) override { ServicoIndisponivel(kPessoas); }
    TDMCadastro* CriarDMClientes(ui::TComponent*, db::TIBDatabase*, bool) override { ServicoIndisponivel(kPessoas); }
    void SetOcultarInativos(TDMCadastro&, bool) override { ServicoIndisponivel(kPessoas); }
    void SetOcultarBloqueados(TDMCadastro&, bool) override { ServicoIndisponivel(kPessoas); }
};
using TRegistroPessoas = TRegistroServico<IServicosPessoas, TPessoasIndisponiveis>;

// The bool methods throw instead of returning false, so an unavailable window cannot pass for an
// ordinary negative answer.
class TJanelasPessoasIndisponiveis : public IJanelasPessoas {
public:
    bool EditarEmails(std::string&) override { ServicoIndisponivel(kPessoas); }
    bool EscolherGrupos(const std::string&, std::string&) override { ServicoIndisponivel(kPessoas); }
    bool CapturarFotoWebCam(ui::TBitmap&) override { ServicoIndisponivel(kPessoas); }
    bool SelecionarVeiculosMotorista(TDMCadastro&, bool, int, int, int, int) override {
        ServicoIndisponivel(kPessoas);
    }
};
using TRegistroJanelasPessoas = TRegistroServico<IJanelasPessoas, TJanelasPessoasIndisponiveis>;

}  // namespace

void RegistrarServicosPessoas(IServicosPessoas* servicos) { TRegistroPessoas::Registrar(servicos); }
IServicosPessoas& ServicosPessoas() { return TRegistroPessoas::Atual(); }
bool ServicosPessoasDisponiveis() { return TRegistroPessoas::Disponivel(); }

void RegistrarJanelasPessoas(IJanelasPessoas* janelas) { TRegistroJanelasPessoas::Registrar(janelas); }
IJanelasPessoas& JanelasPessoas() { return TRegistroJanelasPessoas::Atual(); }

}  // namespace quarv
