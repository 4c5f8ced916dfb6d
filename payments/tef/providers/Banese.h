#pragma once
// The Banese card client ("CliBanese"): one-line commands and a reply whose
// first line holds the result in columns 19-20 and the receipt (or the
// client's message) from column 25 on. The provider translates the reply
// into a key/value reply with the receipt and confirms each transaction as
// soon as the client approved it.
#include <functional>

#include "payments/tef/TEFDClass.h"

namespace quarv::tef {

// The replies the Banese and TicketCar providers make: texts kept escaped,
// always approved.
class TREZoTEFDRespEscapada : public TREZoTEFDResp {
public:
    bool TransacaoAprovada() const override { return true; }
    void ConteudoToProperty() override;
    void ProcessarTipoInterno(const TREZoTEFLinha& ALinha) override;
    // Field Identificacao, sequence 0, in the escaped-bytes encoding.
    void GravaInformacao(int Identificacao, const std::string& Informacao);

protected:
    // A field of a client's own, read before the shared ones; false when
    // it is not one.
    virtual bool LerCampoProprio(const TREZoTEFLinha&) { return false; }
    // After the fields: the establishment's copy followed by the customer's.
    virtual void CompletarComprovantes();
    // A field these clients' replies share into its property; false for
    // any other.
    bool LerCampo(const TREZoTEFLinha& linha);
    // The instalments: due dates in 141 and amounts in 142, sequences 1 to
    // QtdParcelas.
    void LerParcelas();
};

class TREZoTEFDRespBanese : public TREZoTEFDRespEscapada {};

// The base of the providers of the Banese and TicketCar clients: no cheque,
// no undo, a cancellation answers done, the client cannot be probed, and a
// payment joins the pending list as the client approved it.
class TREZoTEFDClasseCliente : public TREZoTEFDClass {
public:
    using TREZoTEFDClass::TREZoTEFDClass;
    using TREZoTEFDClass::CNC;
    using TREZoTEFDClass::CNF;
    using TREZoTEFDClass::NCN;
    bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) override;
    void VerificaAtivo() override {}
    bool CHQ(double, const std::string&, const std::string&, const std::string&, char, const std::string&,
             rtl::TDateTime, const std::string&, const std::string&, const std::string&, const std::string&,
             const std::string&, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    void NCN(std::string, std::string, std::string, double, std::string) override {}
    bool CNC(std::string, std::string, rtl::TDateTime, double, std::string) override { return true; }
    void ConfirmarEReimprimirTransacoesPendentes() { ConfirmarEReimprimirBackups(); }
};

using TREZoTEFDBaneseObtemInformacao = std::function<void(int& ItemSelecionado)>;

class TREZoTEFDBanese : public TREZoTEFDClasseCliente {
public:
    explicit TREZoTEFDBanese(TREZoTEFD& AOwner);
    std::string ArqRespBkp = "C:\\bcard\\resposta.txt";
    std::string ArqRespMovBkp = "C:\\bcard\\copiamovimento.txt";
    // Asks the host which administrative function to run (1 reprint, 2 "L",
    // 3 "M", any other the saved reply as the component's reply).
    TREZoTEFDBaneseObtemInformacao OnObtemInformacao;

    void AtivarGP() override;
    bool ADM() override;
    bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             int Moeda = 0) override;
    void CNF(std::string Rede, std::string NSU, std::string Finalizacao, std::string DocumentoVinculado) override;

    // The sale's request line ("SP0001TTTTC" and the amount in 12 digits).
    static std::string LinhaVenda(double Valor);
    // The receipt lines of a reply file (columns 25 on, 40 a line).
    static std::vector<std::string> LinhasComprovante(const std::string& arquivo);

private:
    // Runs a command; true when the client answered "00".
    bool Executar(const std::string& linha, char comando);
    // The saved reply as the component's reply of a command.
    void TransformarResposta(const std::string& comando, double Valor);
    std::string hora_;
};

}  // namespace quarv::tef
