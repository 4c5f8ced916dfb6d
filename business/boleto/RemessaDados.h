#pragma once
// Remittance batches (REMESSA) with their boletos (REMESSA_BOLETOS): boletos
// of one account and wallet under one instruction and file format, numbered
// per account and wallet, with options from the per-wallet defaults. Every
// save of a batch writes its CNAB file, by the boleto engine's bank layout or
// by the legacy pack's bank unit, as the bank's number decides.
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::boleto {
struct TContaCobranca;
}

namespace quarv {

// "Registrar" ... "Alterar nome/endereço do pagador" (0 to 10; "" for others).
std::string NomeTipoRemessa(int Tipo);
// "(automático)", "CNAB240", "CNAB400" (0 to 2; "-" for others).
std::string NomeFormatoRemessa(int Formato);

// The CNAB (240, 400) a batch of the bank's wallet (its standard and code)
// in this file format (0 to 2) is written in, from the banks' list
// (registers/BancosCobranca.h); 0 for none.
int CnabDaRemessa(int Banco, int Formato, int Padrao = 0, const std::string& Carteira = {});
// Which writer a batch of this bank's wallet and file format goes to:
// Nenhum for a format the bank (or the wallet's variant) is not offered in.
// Caixa (104) goes by the wallet standard: SIGCB (2) to the engine.
enum class TEscritorRemessa { Motor, Legado, Nenhum };
TEscritorRemessa EscritorRemessa(int Banco, int Formato, int Padrao = 0, const std::string& Carteira = {});
// The boleto's number as the legacy unit that writes its wallet's files
// registers it, where that unit numbers by its own rule (Caixa's SICOB and
// SINCO: the number zero-filled to ten digits and its digit, as the CNAB 400
// writes them): the number the generation stores, as the unit prints it;
// empty for every other wallet.
std::string NumeroDoBancoNoLegado(int Banco, int Padrao, const std::string& Carteira, const std::string& NossoNumero);
// The boleto's number as its bank composes it from the wallet's number and
// the boleto's dates (the legacy unit's rule above, else the account's
// layout's): what the generation stores, and a return that gives the bank's
// own number; empty where the layout refuses it (the printout then tells
// why) or knows no bank.
std::string ComporNumeroDoBanco(const boleto::TContaCobranca& Conta, const std::string& NossoNumero,
                                rtl::TDateTime Documento, rtl::TDateTime Processamento, rtl::TDateTime Vencimento,
                                rtl::Currency Valor);

// The per-wallet defaults (Conta, Carteira) and the general ones.
bool ProtestarGeral();
bool ProtestarPadrao(int Conta, const std::string& Carteira);
int DiasProtestoGeral();
int DiasProtestoPadrao(int Conta, const std::string& Carteira);
bool NegativarGeral();
bool NegativarPadrao(int Conta, const std::string& Carteira);
int DiasNegativacaoGeral();
int DiasNegativacaoPadrao(int Conta, const std::string& Carteira);
int DiasBaixaGeral();
int DiasBaixaPadrao(int Conta, const std::string& Carteira);

// What the boletos added to a batch must match (0 / empty: any).
struct TFiltroBoletosRemessa {
    int Sacado = 0;
    std::string Documento;
    rtl::TDateTime EmissaoDe = 0, EmissaoAte = 0, VencimentoDe = 0, VencimentoAte = 0, BaixaDe = 0, BaixaAte = 0,
                   PerdaDe = 0, PerdaAte = 0;
    int32_t NossoNumeroDe = 0, NossoNumeroAte = 0;
    bool IncluirJaEnviados = false;
};

class TDMRemessa : public TDMCadastro1xNQUARV {
public:
    explicit TDMRemessa(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    ~TDMRemessa() override;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "REMESSA"; }
    void DataModuleCreate() override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;

    // A new batch of the account and wallet (their defaults loaded).
    void NovaRemessa(int Conta, const std::string& Carteira);
    // One boleto into the current batch (nothing when it is there already).
    bool AdicionarBoleto(int BoletoID);
    // The boletos the filter finds, not yet in the batch; returns how many
    // were added ("Nenhum título a adicionar" when none).
    int AdicionarBoletos(const TFiltroBoletosRemessa& Filtro);
    void CarregarPadroes();
    // While the batch is edited: the accounts' search window; a chosen
    // account becomes the batch's.
    void PesquisarConta();
    int ProximoNumeroRemessa(int Conta, const std::string& Carteira);
    int FormatoPreferencial(int Conta, const std::string& Carteira);
    // yyyymmdd.0007.REM from the batch's date and id.
    std::string NomeArquivoRemessa();
    void GerarArquivoRemessa(const std::string& Pasta, const std::string& Nome);
    void AtualizarDirNomeArquivoRemessa(int ID, const std::string& Pasta, const std::string& Nome);
    // The two writers (the engine's takes folder and name from the batch).
    void GerarRemessaBoleto();
    void GerarRemessaCobranca(const std::string& Caminho);

    bool ForcarContaCarteira() const { return FForcarContaCarteira; }

private:
    std::vector<int> boletosDoLote();
    void conferirPadroes(const std::vector<int>& boletos);
    bool FForcarContaCarteira = true;
    // Shows the notice of a file written, or keeps it until the batch of a
    // save is committed.
    void informarArquivoGerado(const std::string& Aviso);
    bool FNaGravacao = false;       // the file is being written inside a save
    bool FNovaNaGravacao = false;   // the batch being saved is new
    std::string FAvisoArquivo;
};

}  // namespace quarv
