#pragma once
// The settings of the integrations a company can have several of: the
// e-mail (SMTP) accounts, the PIX integration of each bank account and the
// online boleto registration of each account, wallet and agreement, read
// from (and the PIX and boleto records written back to) the dotted keys of
// CONFIGURACAO.
//
// Secrets are never stored in the clear: the SMTP password, the client
// secrets, access keys and private keys are sealed (common/Credenciais.h).
// Key and certificate files for components that take file names live in a
// private folder (owner only) and are removed with their record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/Credenciais.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// ---- E-mail accounts ----------------------------------------------------------

class TContaEmail {
public:
    std::string Email, NomeUsuarioSMTP, SenhaSMTP, ServidorSMTP;
    int PortaSMTP = 25;
    bool UsarSSL = false, UsarTLS = false;
    int64_t LimiteUpload = 10000000;
    std::string Nome;
    bool UsarThread = false;
    int Timeout = 5000;
    std::string ReplyTo;

    void SetEmail(std::string v) { Email = std::move(v); }
    void SetNomeUsuarioSMTP(std::string v) { NomeUsuarioSMTP = std::move(v); }
    void SetSenhaSMTP(std::string v) { SenhaSMTP = std::move(v); }
    void SetServidorSMTP(std::string v) { ServidorSMTP = std::move(v); }
    void SetPortaSMTP(int v) { PortaSMTP = v; }
    void SetUsarSSL(bool v) { UsarSSL = v; }
    void SetUsarTLS(bool v) { UsarTLS = v; }
    void SetLimiteUpload(int64_t v) { LimiteUpload = v; }
    void SetNome(std::string v) { Nome = std::move(v); }
    void SetUsarThread(bool v) { UsarThread = v; }
    void SetTimeout(int v) { Timeout = v; }
    void SetReplyTo(std::string v) { ReplyTo = std::move(v); }
};

// Account index (0: the single account; every index when "email.conta_unica"
// is on), read on the connection (null: the main one), missing keys written
// with their defaults. The object lives as long as the process; the caller
// does not free it.
TContaEmail* GetContasEmail(int index, db::TIBDatabase* bd = nullptr);

// ---- PIX and boleto -------------------------------------------------------------

enum TPSP {
    pspNenhum, pspBancoBrasil, pspSantander, pspItau, pspSicoob, pspSicredi, pspShipay,
    pspPagSeguro, pspGerenciaNet, pspBradesco, pspMercadoPago, pspCielo
};
enum TBancoCobranca { bcoNenhum, bcoBancoBrasil, bcoCrediSis, bcoSicoob, bcoSicredi, bcoBradesco };

// Certificate and key texts as files, for the components that take names.
class TArquivosCredenciais {
public:
    TArquivosCredenciais() = default;
    ~TArquivosCredenciais();
    TArquivosCredenciais(const TArquivosCredenciais&) = delete;
    TArquivosCredenciais& operator=(const TArquivosCredenciais&) = delete;
    // The remembered file when it still exists, else a new one holding the text.
    std::string Caminho(std::string& lembrado, const std::string& texto);

private:
    std::string pasta_;
};

// What the PIX and boleto records share: API version, time-out, the PIX key
// and the provider's credentials.
class TConfiguracaoIntegracao {
public:
    int VersaoAPI = 1, Timeout = 5000;
    std::string ChavePIX, ClientID, ClientSecret, AccessKey, ChavePrivada, Certificado;

    void SetVersaoAPI(int v) { VersaoAPI = v; }
    void SetTimeout(int v) { Timeout = v; }
    void SetChavePIX(std::string v) { ChavePIX = std::move(v); }
    void SetClientID(std::string v) { ClientID = std::move(v); }
    void SetClientSecret(std::string v) { ClientSecret = std::move(v); }
    void SetAccessKey(std::string v) { AccessKey = std::move(v); }
    void SetChavePrivada(std::string v) { ChavePrivada = std::move(v); }
    void SetCertificado(std::string v) { Certificado = std::move(v); }

    std::string GetPathArquivoCertificado() { return arquivos_.Caminho(pathCertificado_, Certificado); }
    std::string GetPathArquivoChavePrivada() { return arquivos_.Caminho(pathChave_, ChavePrivada); }

protected:
    // The credential keys under the prefix.
    void lerCredenciais(const std::string& prefixo, db::TIBDatabase* bd);
    void gravarCredenciais(const std::string& prefixo, db::TIBDatabase* bd) const;

private:
    std::string pathCertificado_, pathChave_;
    TArquivosCredenciais arquivos_;
};

class TConfiguracaoPIX : public TConfiguracaoIntegracao {
public:
    TPSP PSP = pspNenhum;
    int Expiracao = 3600;
    std::string CertificadoCSR;

    void SetPSP(TPSP v) { PSP = v; }
    void SetExpiracao(int v) { Expiracao = v; }
    void SetCertificadoCSR(std::string v) { CertificadoCSR = std::move(v); }

    void Gravar(int codConta, db::TIBDatabase* bd = nullptr) const;
    friend std::unique_ptr<TConfiguracaoPIX> GetConfiguracaoPIX(int codConta, db::TIBDatabase* bd);
};

class TConfiguracaoBoleto : public TConfiguracaoIntegracao {
public:
    TBancoCobranca BancoCobranca = bcoNenhum;
    bool VinculadoPIX = false;

    void SetBancoCobranca(TBancoCobranca v) { BancoCobranca = v; }
    void SetVinculadoPIX(bool v) { VinculadoPIX = v; }

    void Gravar(int codConta, const std::string& carteira, int padrao, const std::string& convenio,
               db::TIBDatabase* bd = nullptr) const;
    friend std::unique_ptr<TConfiguracaoBoleto> GetConfiguracaoBoleto(int codConta, const std::string& carteira,
                                                                      int padrao, const std::string& convenio,
                                                                      db::TIBDatabase* bd);
};

// Snapshots read on the connection (null: the main one) without writing,
// except the boleto's missing "vinculado_pix".
std::unique_ptr<TConfiguracaoPIX> GetConfiguracaoPIX(int codConta, db::TIBDatabase* bd = nullptr);

// A PIX into an account with no PSP is paid to the shop's own key, and no
// provider will confirm it: it is taken, at the counter as at the desk, only
// where the account's "Integração PIX" holds that key with the PSP
// "(nenhum)"; otherwise refused naming the method and where to set the key.
// An account with a PSP passes (its charge confirms the payment).
void ConferirPIXSemPSP(int codConta, const std::string& forma, db::TIBDatabase* bd = nullptr);
std::unique_ptr<TConfiguracaoBoleto> GetConfiguracaoBoleto(int codConta, const std::string& carteira, int padrao,
                                                           const std::string& convenio, db::TIBDatabase* bd = nullptr);

}  // namespace quarv
