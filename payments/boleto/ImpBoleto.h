#pragma once
// The boleto print model: one TImpBoleto per stored boleto turns its data
// into the printable items of the payment form (bar code, digitable line,
// printed nosso número, agency/beneficiary code, bank code and name,
// carteira). Each bank is a class "TImpBanco" + its three-digit code,
// registered by name at start-up; a boleto finds its class by that name.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

namespace quarv::boleto {
class TREZoTitulo;
}

namespace quarv::impboleto {

class EImpBoleto : public rtl::Exception {
public:
    using Exception::Exception;
};

enum class TTipoPessoa { pFisica, pJuridica };
enum TPadraoCobrancaCEF { cefSICOB, cefSINCO, cefSIGCB };

class TCamposBanco097 {
public:
    int VersaoLayout = 0;
};
class TCamposBanco104 {
public:
    TPadraoCobrancaCEF PadraoCobranca = cefSICOB;
};
class TCamposBanco151 {
public:
    std::string ModalidadeConta;
};
class TCamposBanco756 {
public:
    bool CalcularDigitoNossoNumero = true;
};

class TCedente {
public:
    std::string Nome, Cnpj, Endereco, CodigoBanco, Agencia;
    char DigitoAgencia = '\0';   // '\0': not informed
    std::string CodigoCedente;
    char DigitoCodigoCedente = '\0';
    std::string ContaCorrente;
    char DigitoContaCorrente = '\0';
    std::string Convenio;
    TCamposBanco097 Banco097;
    TCamposBanco104 Banco104;
    TCamposBanco151 Banco151;
    TCamposBanco756 Banco756;
};

class TPessoa {
public:
    std::string Nome, Endereco, Bairro, Cidade, Estado, Cep;
    TTipoPessoa Pessoa = TTipoPessoa::pFisica;
    std::string CNPJ_CPF;
};
using TSacado = TPessoa;
using TSacadorAvalista = TPessoa;

class TDadosGerados {
public:
    std::string LinhaDigitavel, CodigoBarras, AgenciaCodigoCedente, NomeBanco, NumeroBancario, CodigoBancoComDigito,
        CarteiraImpressa;
};

class TImpBoleto;

class TImpClasseBanco {
public:
    virtual ~TImpClasseBanco() = default;
    virtual std::string GetCampoLivre(TImpBoleto& b) = 0;
    virtual std::string GetCodigoBanco() = 0;
    virtual std::string GetCodigoBancoComDigito() = 0;
    virtual std::string FormataAgencCodigoCedente(TImpBoleto& b) = 0;
    virtual std::string GetDigitoNossoNum(TImpBoleto& b) = 0;
    virtual std::string GetNumeroBancario(TImpBoleto& b) = 0;
    virtual std::string GetNomeBanco() = 0;
    virtual std::string GetCarteira(TImpBoleto& b) = 0;
    // The checks every bank shares; a bank's own checks call it first.
    virtual void ChecarDadosIniciais(TImpBoleto& b);
    virtual void InicializaDadosPadroes(TImpBoleto& b) = 0;
};

using TFabricaClasseBanco = std::unique_ptr<TImpClasseBanco> (*)();
void RegistrarClasseBanco(const std::string& nomeClasse, TFabricaClasseBanco fabrica);
// Registers the bank classes of the print model; safe to call again.
void RegistrarBancosImpressao();
// The print model has a class of the bank (its code, padded to three digits).
bool ModeloConheceBanco(const std::string& codigoBanco);

class TImpBoleto {
public:
    TCedente Cedente;
    TSacado Sacado;
    TSacadorAvalista SacadorAvalista;
    rtl::TDateTime Vencimento = 0;
    char Moeda = '9';
    rtl::Currency Valor;
    std::string NossoNumero, LocalPagamento;
    // The number as the generation stored it, composed by the bank's rule
    // (its digit, year or prefix included): printed as it is; empty for a
    // boleto without one, whose number the bank's class composes.
    std::string NumeroDoBanco;
    rtl::TDateTime DataDocumento = 0;
    std::string Documento;
    rtl::TDateTime DataProcessamento = 0;
    std::string Especie, EspecieDoc, Aceite, Carteira, Variacao;
    rtl::TStringList Instrucoes, Mensagem, OrientacoesBanco;
    std::string UsoDoBanco;
    std::string QrCodePIX;
    // The discount the boleto grants, which a bank's layout may tell in its
    // bar code (not printed from here: the instructions say it).
    rtl::Currency ValorDesconto;
    rtl::TDateTime DataDesconto = 0;

    const TDadosGerados& DadosGerados() const { return dados_; }
    // Generates the printable data; raises the checks' errors and leaves
    // the generated data empty then.
    void GerarDados();
    // The same from the bank's engine layout, for a bank the print model does
    // not know: the title, whose component the caller gave the account's
    // bank and beneficiary, makes the bar code, the digitable line and the
    // bank's printed fields. The common checks and defaults are the model's.
    void GerarDadosDoLayout(boleto::TREZoTitulo& titulo);
    // The free field of the last generation.
    const std::string& CampoLivre() const { return campoLivre_; }

private:
    TDadosGerados dados_;
    std::string campoLivre_;
};

class TImpBoletoList {
public:
    explicit TImpBoletoList(bool dono = true) : dono_(dono) {}
    ~TImpBoletoList() { Clear(); }
    TImpBoletoList(const TImpBoletoList&) = delete;
    TImpBoletoList& operator=(const TImpBoletoList&) = delete;
    void Add(TImpBoleto* b) { itens_.push_back(b); }
    TImpBoleto* Items(int i) const { return itens_.at(static_cast<size_t>(i)); }
    int Count() const { return static_cast<int>(itens_.size()); }
    void Clear() {
        if (dono_)
            for (auto* b : itens_) delete b;
        itens_.clear();
    }

private:
    bool dono_;
    std::vector<TImpBoleto*> itens_;
};

// The four-digit due-date factor of the print model ("0000" for 1997-10-07;
// an earlier date is refused).
std::string FatorVencimentoImpressao(rtl::TDateTime vencimento);

}  // namespace quarv::impboleto
