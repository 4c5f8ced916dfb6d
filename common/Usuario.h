#pragma once
// The current user: who is at the keyboard and what the user's groups allow;
// the access number of the login; and the credentials handed to the mobile
// order-capture server through a one-time file.
#include <cstdint>
#include <string>

#include "platform/rtl/DateTime.h"

namespace quarv {

// Filled by the login: permissions are the maximum over the user's groups.
// "bool" fields hold 1 when that maximum is 1; "byte" fields its low byte.
struct TUsuario {
    int32_t Codigo = 0;   // 0 nobody; -1 special state ("(cadastrar)", "(desconectado)")
    std::string Nome;
    std::string Matricula;
    uint8_t Master = 0;
    int32_t AlterarPessoa = 0;
    bool ExcluirPessoa = false;
    bool AlterarPadroesCli = false;
    bool AlterarOpcoesCli = false;
    bool VerHistoCli = false;
    uint8_t VisualizarHistoricoFinanceiro = 0;
    int32_t AlterarProduto = 0;
    bool ExcluirProduto = false;
    bool VerPCusto = false;
    bool VerColecao = false;
    bool AlterarPromocao = false;
    bool AlterarEntrada = false;
    bool ExcluirEntrada = false;
    bool AlterarVenda = false;
    int32_t AlterarOS = 0;
    uint8_t AlterarOrcamentoPrevenda = 0;
    bool ExcluirVenda = false;
    bool DiminuirPreco = false;
    bool LiberarVenda = false;
    bool LiberarOS = false;
    bool LiberarSEst = false;
    bool AlterarRec = false;
    bool ExcluirRec = false;
    bool AlteraCom = false;
    bool QtDataAnt = false;
    bool ManterCaixa = false;
    bool AlterarJurosDescRec = false;
    bool ExcluirLotePed = false;
    double LimiteDimPreco = 0;
    double LimiteDescVenda = 0;
    bool UsarOutrosPrecos = false;
    uint8_t ConsultarOutrosVendedores = 0;
    uint8_t ConsultarOutrosClientes = 0;
    // The letters of every group joined by "," (a group without letters
    // counts as "VOSCPM").
    std::string TiposSaidaPermitidos;
    uint8_t ConsultarOutrosResponsaveis = 0;
    uint8_t LiberarPagamento = 0;
    uint8_t EstornarCobrancaPIX = 0;
    // Rights of the point of sale; this program only clears them.
    bool PDV_RelatoriosFiscais = false;
    bool PDV_LancamentoEmCaixa = false;
    bool PDV_ValeTroco = false;
    bool PDV_Manutencao = false;
    bool PDV_Emitir2viaDocFiscal = false;
};

// The current user of the process and the id of its LOG_ACESSO row.
extern TUsuario Usuario;
extern int32_t NumeroAcesso;

// Codigo 0, Nome empty, Master off, then LimparPermissoes.
void LimparUsuario(TUsuario& usuario);
// Every permission off (fields after Master); Codigo, Nome, Matricula and
// Master stay.
void LimparPermissoes(TUsuario& usuario);

// The current user's code as the employee responsible for an entry. The
// first-use login ("(cadastrar)", code -1) is no employee: raises that an
// employee must be registered first.
int32_t ResponsavelUsuario();
inline constexpr const char* MsgCadastrarFuncionario =
    "É preciso cadastrar um funcionário primeiro: o acesso inicial \"(cadastrar)\" não é um funcionário e não "
    "pode ser o responsável. Cadastre um funcionário em \"Cadastros › Pessoas...\" e entre no sistema com ele.";

// Credentials of the logged-in employee for the mobile order-capture server.
class TInfoAcesso {
public:
    int32_t Sessao() const { return sessao_; }
    const std::string& Senha() const { return senha_; }
    int32_t Usuario() const { return usuario_; }
    rtl::TDateTime DataHora() const { return dataHora_; }
    const std::string& Matricula() const { return matricula_; }
    void SetSessao(int32_t v) { sessao_ = v; }
    void SetSenha(std::string v) { senha_ = std::move(v); }
    void SetUsuario(int32_t v) { usuario_ = v; }
    void SetDataHora(rtl::TDateTime v) { dataHora_ = v; }
    void SetMatricula(std::string v) { matricula_ = std::move(v); }

    // Sessao;Usuario;Matricula;Senha;DataHora ("dd/mm/yyyy hh:nn:ss", the time
    // left out at midnight); an empty value is left out with its separator.
    std::string GetTexto() const;

    // The file of an access number: "login" + number + ".qvx" in the user's
    // private runtime folder (closed to other users).
    static std::string ArquivoAcesso(int32_t sessao);
    // Writes the encoded text to ArquivoAcesso(Sessao()), readable by the
    // user alone; returns the path. An I/O error raises rtl::EInOutError.
    std::string GravarArquivo() const;
    // The reader's side: the decoded text of the file, which is deleted at
    // once so that it serves one reading; empty when there is none.
    static std::string ConsumirArquivo(int32_t sessao);

private:
    int32_t sessao_ = 0;
    std::string senha_;
    int32_t usuario_ = 0;
    rtl::TDateTime dataHora_ = 0;
    std::string matricula_;
};

}  // namespace quarv
