#pragma once
// A bank's return file (CNAB 240 or 400) turned into a list of its titles,
// each matched to the company's boleto (BOLETOS_BANCARIOS) with the action
// its occurrence calls for, and the run that carries the chosen actions out
// in one transaction: boleto situations, receipts of the linked receivables
// split in proportion to their shares, and the bank's tariffs.
//
// The file is read by the boleto engine for the banks it serves here and by
// the legacy boleto pack for every other one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DBClient.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

namespace boleto {
class TREZoBoleto;
}
namespace legado {
class TLegCobranca;
}

// The actions of a list row (ACAO_TRATAMENTO).
enum TAcaoTratamento : int {
    atNenhuma = 0,
    atNaoRegistrado = 1,
    atRegistrado = 2,
    atRejeitado = 3,
    atLiquidar = 4,
    atBaixado = 5,
    atProtestado = 6,
    atNegativado = 7,
    atDebitarTarifa = 8,
};

// "(nenhuma)" ... "Debitar tarifa"; empty out of 0..8.
std::string DescricaoAcao(int Acao);
// The action of an engine occurrence kind (0 for kinds without one).
int AcaoOcorrenciaMotor(int Tipo);
// The action and the text of a legacy pack occurrence kind.
int AcaoOcorrenciaLegado(int Tipo);
std::string DescricaoOcorrenciaLegado(int Tipo);

// Which reader a return goes to, from its first line's length and bank code
// (registers/BancosCobranca.h): Nenhum for a format the bank is not read in.
enum class TLeitorRetorno { Motor, Legado, Nenhum };
// A bank the legacy pack has no unit for (Banrisul, Banco do Nordeste, Inter
// ...) and the engine knows: its files are the engine's.
bool SoMotorConheceBanco(int Banco);
TLeitorRetorno LeitorRetorno(int Banco, size_t TamanhoLinha);
// The bank's returns may give the nosso número with its check digit after
// it (Unicred, Sicoob): read with or without it.
bool NumeroComDigito(int Banco);

// A share of a title's amount for one of its receivables: the amount times
// the receivable's part of the face value, to four places, plus what the
// earlier receivables left over, truncated to the cent; the cut is carried.
// A face value of zero raises.
rtl::Currency RatearValor(rtl::Currency& Sobra, rtl::Currency Valor, rtl::Currency ValorParte,
                          rtl::Currency ValorDocumento);

inline constexpr const char* kLinhaTotal = "TOTAL";
// What a settlement row that matches no boleto of the system shows.
inline constexpr const char* kBoletoNaoEncontrado = "BOLETO NÃO ENCONTRADO";
inline constexpr const char* kAvisoSemBoleto =
    "Boleto não encontrado no sistema: o título não é liquidado nem a tarifa lançada sem a escolha do usuário";
// What the later lines of one title and occurrence repeated in a file show
// as their action: they are listed unselected and never processed.
inline constexpr const char* kAvisoRepetido = "Título repetido no arquivo";

struct TFormatoCobranca;

class TDMTratarRetorno {
public:
    explicit TDMTratarRetorno(db::TIBDatabase* BancoDados = nullptr);
    ~TDMTratarRetorno();
    TDMTratarRetorno(const TDMTratarRetorno&) = delete;
    TDMTratarRetorno& operator=(const TDMTratarRetorno&) = delete;

    // The titles of the last file read, and the totals row, always last.
    db::TClientDataSet cdsTitulos;

    // Reads the file and rebuilds the list; a failed read raises and leaves
    // the list of the previous file.
    void LerArquivoRetorno(const std::string& Caminho);
    int QuantidadeTitulos() const { return FQuantidadeTitulos; }
    const std::string& DescricaoBanco() const { return FDescricaoBanco; }
    const std::string& DescricaoCedente() const { return FDescricaoCedente; }
    // The registered account (CONTAS.CODIGO) of the last file; 0 when none.
    int LocalizarConta();

    void MarcarTodos();
    void DesmarcarTodos();
    // The selected settlements that matched no boleto: processing books
    // their tariff only.
    int SelecionadosSemBoleto();
    void LimparTitulos();
    // Sums the selected rows into the totals row (made when missing).
    void AtualizarTotal();

    // The return report of the last file read ("RetornoCobranca1").
    void VisualizarRelatorio(bool Visualizar = true);
    // One row per title of the last file, selected or not, with the report's fields.
    void PreencherDadosRelatorio(db::TClientDataSet& Dados);

    // (total, text, position) after each row of a run.
    std::function<void(int, const std::string&, int)> OnProgresso;
    void SetOnProgresso(std::function<void(int, const std::string&, int)> Progresso) {
        OnProgresso = std::move(Progresso);
    }
    // Carries out the selected rows' actions booking to the account; one
    // transaction: any error rolls it all back and is raised again.
    void Processar(int Conta);
    // What the last run has to tell the user: each title settled by less
    // than it charged, its amounts and the balance left open.
    const std::vector<std::string>& Avisos() const { return FAvisos; }
    // Moves the file to the processed returns' folder when the setting asks
    // for it; a failed move leaves it where it is.
    void MoverArquivoProcessado(const std::string& Caminho);

    // The settings read at creation.
    bool MoverProcessados() const { return FMoverProcessados; }
    bool UsarDataCredito() const { return FUsarDataCredito; }
    bool AplicarAbatimento() const { return FAplicarAbatimento; }

private:
    struct TLeitura;
    void criarLista();
    // The readings a file of the bank and format may be (the bank's own,
    // a correspondent's scheme read by another layout), each with the
    // entries of the banks' list it stands for, the one the shop's wallets
    // hold first.
    std::vector<std::vector<const TFormatoCobranca*>> leiturasDoArquivo(int Banco, int Cnab);
    void ler(const std::string& Caminho, int Banco, bool Cnab240, const std::vector<const TFormatoCobranca*>& Formatos);
    void lerMotor(const std::string& Caminho, int Banco, int Tipo);
    void marcar(int Acao);
    void lerLegado(const std::string& Caminho, bool Cnab240);
    void carregarMotor();
    void carregarLegado();
    struct TBoletoEncontrado;
    TBoletoEncontrado localizarBoleto(int Conta, bool UsarCarteira, const std::string& Carteira,
                                      const std::string& Convenio, int64_t NossoNumero);
    TBoletoEncontrado localizarPorSeuNumero(int Conta, const std::string& Carteira, const std::string& SeuNumero);
    void atualizarSituacao(db::TIBTransaction& T, int Conta, int Situacao);
    void liquidarTitulo(db::TIBTransaction& T, int Conta);
    void lancarTarifa(db::TIBTransaction& T, int Conta);
    // Banco do Brasil CNAB 240 titles are matched without their carteira.
    bool semCarteira() const { return FNumeroBanco == 1 && FCnab240; }
    // The check digit the file's layout gives a number of the wallet, with
    // the account's data; empty for none.
    std::string digitoDoNumero(int Conta, const std::string& Carteira, int64_t Numero);
    // Whether the account is of bank 756 (its boletos' numbers follow their standard).
    bool contaSicoob(int Conta);
    std::map<int, bool> FContaSicoob;

    db::TIBDatabase* FBancoDados;
    // The entries of the banks' list the last file was read as: the
    // accounts whose bank and wallet are of one of them are the file's.
    std::vector<const TFormatoCobranca*> FFormatos;
    std::unique_ptr<boleto::TREZoBoleto> FMotor;
    std::unique_ptr<legado::TLegCobranca> FLegado;
    enum class TAtiva { Nenhuma, Motor, Legado } FAtiva = TAtiva::Nenhuma;
    // The account the file's titles were looked up in, and the one the user
    // chose for the file where its identifiers named none (0 for none).
    int FContaCarregada = 0, FContaEscolhida = 0;
    int contaDaLeitura();
    bool FCnab240 = false;
    int FNumeroBanco = 0;
    int FQuantidadeTitulos = 0;
    std::string FDescricaoBanco, FDescricaoCedente;
    std::string FBanco, FCodigoCedente, FConvenio, FNumeroConta, FAgencia, FCarteira;
    // Per title of the file, in its order: a settlement that found no boleto.
    std::vector<bool> FSemBoleto;
    // The row of a settlement that found no boleto: listed as such and left
    // unselected, so that nothing (its tariff included) is booked until the
    // user chooses it.
    // The row named "BOLETO NÃO ENCONTRADO", left out of the processing.
    void naoEncontrado(db::TDataSet& s);
    void marcarSemBoleto(db::TDataSet& s, bool achou);
    // Per title of the file, in its order: a later line of a nosso número and
    // occurrence the file already gave.
    std::vector<bool> FRepetido;
    void marcarRepetido(db::TDataSet& s, bool Repetido);
    bool repetido(const db::TDataSet& s) const;
    std::vector<std::string> FAvisos, FAvisosRun;
    // The wallet of a title as the account registers it: the registered
    // wallet of the same code, else the one whose meaning the bank's code
    // has; the code read when the account has neither.
    std::string carteiraDaConta(int Conta, const std::string& Carteira);
    std::map<int, std::vector<std::string>> FCarteirasConta;
    bool FAtualizandoTotal = false;

    bool FMoverProcessados = true, FUsarDataCredito = true, FAplicarAbatimento = false;
    std::string FDespesaTarifa, FGrupoTarifa, FCentroCustoTarifa;
    int FUsuario = 0;
};

}  // namespace quarv
