#pragma once
// The Kobana boleto integrator, chosen for a beneficiary of any bank set up
// with it: a fixed API token, the beneficiary's wallet account found or
// created before each request, the existence check before a registration,
// and the boleto's id looked up for the calls that name it.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos (production and sandbox).
inline constexpr const char* kKobanaProducao = "Kobana.Producao";
inline constexpr const char* kKobanaSandbox = "Kobana.Sandbox";

// The boleto as sent (every key written, in this order).
struct TBankBillet {
    int64_t bank_billet_account_id = 0;
    rtl::Currency amount;
    rtl::TDateTime expire_at = 0;
    std::string customer_person_name, customer_cnpj_cpf, customer_state, customer_city_name, customer_zipcode,
        customer_address, customer_address_complement, customer_address_number, customer_email, customer_email_cc,
        customer_neighborhood;
    int interest_type = 0, interest_days_type = 0, fine_type = 0, discount_type = 0, charge_type = 0, dispatch_type = 0;
    std::string document_type, acceptance, our_number;
    bool prevent_registration = false, ignore_email = false, ignore_sms = false, ignore_whatsapp = false;
    std::string pix_txid;
    bool prevent_pix = false;
    int instructions_mode = 0;
    double interest_Percentage = 0;
    std::string instructions;
    rtl::TDateTime document_date = 0;
    std::string document_number;
    std::string ToJsonString() const;
};

class TBoletoW_Kobana : public TBoletoWSREST {
public:
    explicit TBoletoW_Kobana(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Kobana"; }

    std::string GerarRemessa() override;
    bool Enviar() override;
    void DefinirAuthorization() override;
    void DefinirContentType() override { ContentType = "application/json"; }
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;

    std::string Base() const;
    bool Producao = false;

private:
    void carteira();
    bool boletoConhecido();
    std::string idBoleto();
    std::string consulta() const;
    std::string registro() const;
    std::string idAtual_;
};

class TRetornoEnvio_Kobana : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Kobana"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

// The pair for a beneficiary set up with the Kobana integrator.
TParClientesWS CriarClientesKobana(TBoletoWS& front);

}  // namespace quarv::boleto
