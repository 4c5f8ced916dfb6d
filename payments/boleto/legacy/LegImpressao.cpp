/*
 * Lets the boleto printing model print banks whose collection the legacy pack handles. An adapter
 * copies the printed boleto into a legacy title and lets the bank's unit work out the free field,
 * the digit and the texts. Registration runs once per process and walks the table of collection
 * formats, adding the adapter where neither the printing model nor the account layouts cover the
 * bank. One adapter class serves the registered banks, because the bank code comes from the boleto
 * itself.
 */
#include "payments/boleto/legacy/LegImpressao.h"

#include <memory>
#include <mutex>

#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/legacy/LegCobranca.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/BancosCobranca.h"

namespace quarv::legado {

namespace {

// A null character means no digit and must become an empty text, not a one-character string
// holding a null, or a unit testing for a missing digit would find one.
std::string Caractere(char c) { return c ? std::string(1, c) : std::string(); }

// One boleto of a bank printed by its unit: the boleto's account, number,
// wallet, due date and amount make the unit's title.
class TImpBancoLeg : public impboleto::TImpClasseBanco {
public:
    // Stores the bank code first because GetCodigoBanco, GetCodigoBancoComDigito and GetNomeBanco
    // receive no boleto and read it from titulo_. Species and acceptance already filled in are
    // kept.
    void InicializaDadosPadroes(impboleto::TImpBoleto& b) override {
        titulo_.Cedente.ContaBancaria.Banco.SetCodigo(rtl::Trim(b.Cedente.CodigoBanco));
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.Aceite.empty()) b.Aceite = "N";
    }
    std::string GetCampoLivre(impboleto::TImpBoleto& b) override {
        Titulo(b);
        // (the bank's code, currency, digit, factor and amount come first)
        const std::string codigo = titulo_.GerarCodigoBarra().Codigo;
        // 3 + 1 + 1 + 4 + 10 = 19 digits come before the free field, which leaves 25 of the 44. A
        // code with nothing after them gives an empty text.
        return codigo.size() > 19 ? codigo.substr(19) : std::string();
    }
    std::string GetCodigoBanco() override { return titulo_.Cedente.ContaBancaria.Banco.GetCodigo(); }
    std::string GetCodigoBancoComDigito() override {
        const TLegBanco& banco = titulo_.Cedente.ContaBancaria.Banco;
        return banco.GetCodigo() + "-" + banco.Digito();
    }
    std::string FormataAgencCodigoCedente(impboleto::TImpBoleto& b) override {
        Textos(b);
        return agenciaCodigo_;
    }
    std::string GetDigitoNossoNum(impboleto::TImpBoleto& b) override {
        Titulo(b);
        return titulo_.CalcularDigitoNossoNumero();
    }
    std::string GetNumeroBancario(impboleto::TImpBoleto& b) override {
        Textos(b);
        return nossoNumero_;
    }
    std::string GetNomeBanco() override { return titulo_.Cedente.ContaBancaria.Banco.Nome(); }
    std::string GetCarteira(impboleto::TImpBoleto& b) override {
        Textos(b);
        return rtl::Trim(carteira_);
    }

private:
    // Copied again on each request, so a boleto changed between two calls is printed with its
    // current data.
    void Titulo(impboleto::TImpBoleto& b) {
        TLegCedente& c = titulo_.Cedente;
        TLegContaBancaria& cb = c.ContaBancaria;
        cb.Banco.SetCodigo(rtl::Trim(b.Cedente.CodigoBanco));
        cb.CodigoAgencia = b.Cedente.Agencia;
        cb.DigitoAgencia = Caractere(b.Cedente.DigitoAgencia);
        cb.NumeroConta = b.Cedente.ContaCorrente;
        cb.DigitoConta = Caractere(b.Cedente.DigitoContaCorrente);
        c.CodigoCedente = b.Cedente.CodigoCedente;
        c.DigitoCodigoCedente = Caractere(b.Cedente.DigitoCodigoCedente);
        c.Convenio = b.Cedente.Convenio;
        c.Nome = b.Cedente.Nome;
        c.NumeroCPFCGC = b.Cedente.Cnpj;
        titulo_.NossoNumero = b.NossoNumero;
        titulo_.Carteira = b.Carteira;
        titulo_.DataVencimento = b.Vencimento;
        titulo_.DataDocumento = b.DataDocumento;
        titulo_.DataProcessamento = b.DataProcessamento;
        titulo_.ValorDocumento = b.Valor;
        titulo_.NumeroDocumento = b.Documento;
    }
    void Textos(impboleto::TImpBoleto& b) {
        Titulo(b);
        // The unit's species text is dropped; the boleto keeps its own.
        std::string especie;
        titulo_.PrepararBoleto(agenciaCodigo_, nossoNumero_, carteira_, especie);
    }
    TLegTitulo titulo_;
    std::string agenciaCodigo_, nossoNumero_, carteira_;
};

// Takes no bank, so the same function can be registered under each code.
std::unique_ptr<impboleto::TImpClasseBanco> Criar() { return std::make_unique<TImpBancoLeg>(); }

// The unit of the bank gives the bar code's free field.
bool UnidadeImprime(const std::string& codigo) {
    // A throwaway collection with one empty title, there to carry the bank code to the question.
    TLegCobranca c;
    TLegTitulo t;
    t.Cedente.ContaBancaria.Banco.SetCodigo(codigo);
    c.Titulos.Adicionar(t);
    return c.UnidadeOferece("GetCampoLivreCodigoBarra");
}

}  // namespace

void RegistrarImpressaoLeg() {
    static std::once_flag uma;
    std::call_once(uma, [] {
        // Both registrations come before the loop, whose checks ask what the model and the layouts
        // already cover.
        impboleto::RegistrarBancosImpressao();
        boleto::RegistrarLayoutsBoleto();
        for (const TFormatoCobranca& f : FormatosCobranca()) {
            if (f.SoRetorno || f.Escritor != TPacoteCobranca::Legado) continue;
            // Three digits with leading zeros: bank 33 becomes "033".
            const std::string codigo = rtl::Format("%.3d", {f.Banco});
            if (impboleto::ModeloConheceBanco(codigo)) continue;
            boleto::TContaCobranca conta;
            conta.Banco = f.Banco;
            conta.Cnab = f.Cnab;
            // A negative default counts as 0 in the trial account.
            conta.Padrao = f.Padrao < 0 ? 0 : f.Padrao;
            if (f.Carteira) conta.Carteira = f.Carteira;
            // A layout found for this account means the bank is already served, so the adapter
            // stays out.
            if (boleto::TipoCobrancaDaConta(conta) != boleto::cobNenhum) continue;
            if (UnidadeImprime(codigo)) impboleto::RegistrarClasseBanco("TImpBanco" + codigo, Criar);
        }
    });
}

}  // namespace quarv::legado
