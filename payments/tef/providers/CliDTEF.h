#pragma once
// The CliDTEF client library ("DPOSDRV.DLL") and its provider. Each card
// operation is one library call that runs the whole card dialogue itself
// and leaves a receipt file behind; the provider reads it with the
// library's log of the transaction into the reply, and confirms or
// finalises the transaction by a second call. The host answers two
// questions only: the administrative operation and the kind of card.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "payments/tef/TEFDClass.h"
#include "platform/os/Biblioteca.h"

namespace quarv::tef {

using TREZoTEFDCliDTEFExibeMenu = std::function<void(const std::string& Titulo, const std::vector<std::string>& Opcoes,
                                                     int& ItemSelecionado, bool& VoltarMenu)>;
// The kind of card (the library's transaction numbers: 1 credit, 2 debit,
// 3 voucher, 10 fleet, 13 QR code ...).
using TREZoTEFDCliDTEFObtemInformacao = std::function<void(int& ItemSelecionado)>;
enum TREZoTEFDCliDTEFTipoColetaPinPad { tpColDigCPF, tpColDigCNPJ };

class TREZoTEFDCliDTEF : public TREZoTEFDClass {
public:
    static constexpr const char* NomeBiblioteca = "DPOSDRV.DLL";
    explicit TREZoTEFDCliDTEF(TREZoTEFD& AOwner);
    ~TREZoTEFDCliDTEF() override;

    // Folder (with its separator) or name prefix of the library's receipt files.
    const std::string& ArqResp() const { return arqResp_; }
    void SetArqResp(const std::string& v);
    // The extension of the receipt files.
    std::string NumeroTerminal;
    // Folder of the library; empty: the system's library search.
    std::string PathDLL;
    std::vector<std::string> Respostas;
    TREZoTEFDCliDTEFExibeMenu OnExibeMenu;
    TREZoTEFDCliDTEFObtemInformacao OnObtemInformacao;

    bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) override;
    void Inicializar() override;
    void DesInicializar() override;
    void AtivarGP() override;
    void VerificaAtivo() override {}
    bool ADM() override;
    bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             int Moeda = 0) override;
    bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             const std::string& CMC7 = {}, char TipoPessoa = ' ', const std::string& DocumentoPessoa = {},
             rtl::TDateTime DataCheque = 0, const std::string& Banco = {}, const std::string& Agencia = {},
             const std::string& AgenciaDC = {}, const std::string& Conta = {}, const std::string& ContaDC = {},
             const std::string& Cheque = {}, const std::string& ChequeDC = {},
             const std::string& Compensacao = {}) override;
    using TREZoTEFDClass::CNC;
    using TREZoTEFDClass::CNF;
    using TREZoTEFDClass::NCN;
    void NCN(std::string Rede, std::string NSU, std::string Finalizacao, double Valor = 0,
             std::string DocumentoVinculado = {}) override;
    void CNF(std::string Rede, std::string NSU, std::string Finalizacao, std::string DocumentoVinculado = {}) override;
    bool CNC(std::string Rede, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
             std::string CodigoAutorizacaoTransacao = {}) override;

    // Every backed-up transaction confirmed and its file deleted, and the
    // operator asked to print the last coupon again.
    void ConfirmarEReimprimirTransacoesPendentes();
    // A CPF or CNPJ typed on the pin pad; empty when none.
    std::string ColetaPinPad(TREZoTEFDCliDTEFTipoColetaPinPad TipoColeta);

    // The argument forms: the amount's digits in 12, the document in 6.
    static std::string ValorDPOS(double Valor);
    static std::string DocumentoDPOS(const std::string& Documento);

protected:
    bool BackupJaConfirmado(const TREZoTEFDResp& r) const override;

private:
    int IniciaFuncaoDPOS(int Tipo, const std::string& Nome, double Valor, std::string Documento);
    void FinalizaTransacaoDPOS(const std::string& Rede, bool Confirma, const std::string& NSU,
                               const std::string& Documento);
    bool ImprimirComprovante(const std::vector<std::string>& linhas);
    void Carregar();
    void* Funcao(int i) const { return enderecos_[static_cast<size_t>(i)]; }
    int32_t Confirmar(int i, const std::string& controle);
    int32_t Finalizar();

    std::string arqResp_;
    std::string documentosProcessados_;
    os::TBibliotecaDinamica biblioteca_;
    std::vector<void*> enderecos_;
};

}  // namespace quarv::tef
