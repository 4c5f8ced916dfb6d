/*
 * Turns a TImpBoleto into the data printed on a payment slip: the 44-digit bar code, its typed
 * line, and the agency, number, carteira and bank texts. GerarDados finds a bank class in a
 * mutex-guarded registry keyed by "TImpBanco" plus the three-digit code. It then runs that class's
 * defaults, checks and 25-digit free field, in that order, because the checks read the defaults
 * and the free field joins values the checks have padded. GerarDadosDoLayout fills the same result
 * from the title's own bank object and validates the finished bar code. Both clear the previous
 * result first and store the new one last, so a thrown error leaves the boleto with empty data.
 */
#include "payments/boleto/ImpBoleto.h"

#include <map>
#include <mutex>

#include "fiscal/dfe/FuncoesEmissao.h"
#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/REZoBoleto.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::impboleto {

namespace {

// The function-local static is built on first use, so a registration made during static
// initialisation of another unit finds a live map. The two users, RegistrarClasseBanco and
// FabricaDoBanco, hold Trava() while they touch it.
std::map<std::string, TFabricaClasseBanco>& Registro() {
    static std::map<std::string, TFabricaClasseBanco> r;
    return r;
}
// Not recursive: code that already holds this lock must not call RegistrarClasseBanco or
// FabricaDoBanco, since each takes it itself.
std::mutex& Trava() {
    static std::mutex m;
    return m;
}

std::string Pad(std::string_view t, int n) { return PreencherEsquerda(t, n, '0'); }

std::string Fmt(std::string texto, const std::string& v) {
    // The first "%d" alone is replaced, and a text without one comes back unchanged.
    const size_t p = texto.find("%d");
    if (p != std::string::npos) texto.replace(p, 2, v);
    return texto;
}

// The agency read as a number and written back with four digits.
std::string Agencia4(const TImpBoleto& b) { return Pad(std::to_string(rtl::StrToInt64Def(b.Cedente.Agencia, 0)), 4); }

// A blank counts as missing as well as the null character, so a digit field filled with a space is
// refused where this is used.
bool Informado(char c) { return c != '\0' && c != ' '; }
// A null character gives an empty text. Building a one-character string from it would put an
// invisible character into a field whose length is counted. A blank is kept as it is.
std::string Caractere(char c) { return c ? std::string(1, c) : std::string(); }

// Pads a field the bank writes with a fixed width, refusing a longer value.
template <class Erro = rtl::Exception>
void PadAte(std::string& campo, size_t tamanho, const std::string& mensagem) {
    // The length is tested before the padding, and the caller chooses the exception type. The
    // field is changed in place, so methods that run after the checks can join it to others and
    // rely on its width.
    if (campo.size() > tamanho) throw Erro(mensagem);
    campo = Pad(campo, static_cast<int>(tamanho));
}

std::string Campo10(const std::string& d) {
    // The check digit goes at the end and the dot after the fifth character, so nine digits give 5
    // + 5 and ten give 5 + 6. For example, 001905009 with digit 5 prints as 00190.50095.
    const std::string t = d + CalcularModulo10(d);
    return t.substr(0, 5) + "." + t.substr(5);
}

// ---- 001 ------------------------------------------------------------------------------

// Weights 9, 8 ... 2 from the right; "0" for remainder 0, "X" for 10.
std::string DigitoBB(const std::string& d) {
    // The remainder itself is the digit, with no subtraction from 11. For "12" the sum is 2 x 9 +
    // 1 x 8 = 26, and 26 mod 11 gives "4".
    const int r = static_cast<int>(rtl::SomaPonderada(d, 9, 2, 9) % 11);
    return r == 10 ? "X" : std::to_string(r);
}

// The length of Convenio, 4, 6 or 7 digits, selects the whole layout: the width of the number, the
// free field and the printed form. The checks reject other lengths, so the default branches of the
// switches below stand for seven digits. With six digits, carteira "18" is a further case with a
// longer number and no printed digit.
class TImpBanco001 : public TImpClasseBanco {
public:
    // An empty Carteira must already be "18" when the checks run, since they use it to pick the
    // size limit for a six-digit Convenio.
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.Aceite.empty()) b.Aceite = "N";
        if (b.Carteira.empty()) b.Carteira = "18";
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        const size_t conv = b.Cedente.Convenio.size(), nn = b.NossoNumero.size();
        // Stays 0 while the number fits, and otherwise holds the limit that goes into the message.
        // A six-digit Convenio with carteira "17" and the number "123456" sets it to 5 and throws.
        // A Convenio of an unsupported length leaves it at 0 and is caught by the tests further
        // down.
        int maximo = 0;
        if (conv == 4 && nn > 7) maximo = 7;
        else if (conv == 7 && nn > 10) maximo = 10;
        else if (conv == 6 && b.Carteira != "18" && nn > 5) maximo = 5;
        else if (conv == 6 && b.Carteira == "18" && nn > 17) maximo = 17;
        if (maximo)
            throw EImpBoleto(Fmt("O tamanho do Nosso Número não pode ser maior que %d caracteres!", std::to_string(maximo)));
        if (b.Cedente.Convenio.empty()) throw EImpBoleto("É necessário informar o convênio!");
        if (conv > 7) throw EImpBoleto("UNIT preparada apenas para convenios de até 7 dígitos!");
        if (conv != 4 && conv != 6 && conv != 7)
            throw EImpBoleto("O convênio do Banco do Brasil deve ter 4, 6 ou 7 dígitos!");
    }
    // The digit covers Convenio and number together, each padded to the width used in the printed
    // number: 7 + 10, 4 + 7 or 6 + 5. A change to one of these widths has to be made in
    // GetNumeroBancario as well.
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        const std::string& c = b.Cedente.Convenio;
        if (c.size() == 7) return DigitoBB(Pad(c, 7) + Pad(b.NossoNumero, 10));
        if (c.size() == 4) return DigitoBB(Pad(c, 4) + Pad(b.NossoNumero, 7));
        return DigitoBB(Pad(c, 6) + Pad(b.NossoNumero, 5));
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        switch (c.Convenio.size()) {
        // Agency, beneficiary code and carteira go in as typed. After the 4 + 7 leading digits
        // they must add up to 14, for instance 4 + 8 + 2, or GerarDados refuses the free field for
        // not having 25.
        case 4: return Pad(c.Convenio, 4) + Pad(b.NossoNumero, 7) + c.Agencia + c.CodigoCedente + b.Carteira;
        case 6:
            // 6 + 17 + 2 makes the 25 digits here, and 6 + 5 + 4 + 8 + 2 in the line after it,
            // with a two-character carteira.
            if (b.Carteira == "18") return Pad(c.Convenio, 6) + Pad(b.NossoNumero, 17) + "21";
            return Pad(c.Convenio, 6) + Pad(b.NossoNumero, 5) + Pad(c.Agencia, 4) + Pad(c.ContaCorrente, 8) + b.Carteira;
        // 6 zeros + 7 + 10 + 2 gives 25, again with a two-character carteira.
        default: return "000000" + Pad(c.Convenio, 7) + Pad(b.NossoNumero, 10) + b.Carteira;
        }
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        switch (c.Convenio.size()) {
        case 4: return Pad(c.Convenio, 4) + Pad(b.NossoNumero, 7) + "-" + GetDigitoNossoNum(b);
        case 6:
            if (b.Carteira == "18") return Pad(c.Convenio, 6) + Pad(b.NossoNumero, 11);
            return Pad(c.Convenio, 6) + Pad(b.NossoNumero, 5) + "-" + GetDigitoNossoNum(b);
        default: return Pad(c.Convenio, 7) + Pad(b.NossoNumero, 10) + "-" + GetDigitoNossoNum(b);
        }
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        if (c.Convenio.size() == 7)
            return c.Agencia + "-" + Caractere(c.DigitoAgencia) + " / " + c.ContaCorrente + "-" +
                   Caractere(c.DigitoContaCorrente);
        // The digit of the beneficiary code is computed here and not read from
        // DigitoCodigoCedente, while the seven-digit form above prints the digits stored on the
        // account.
        return rtl::LeftStr(c.Agencia, 4) + "/" + c.CodigoCedente + "-" + DigitoBB(c.CodigoCedente);
    }
    std::string GetCodigoBanco() override { return "001"; }
    std::string GetCodigoBancoComDigito() override { return "001-9"; }
    std::string GetNomeBanco() override { return "BANCO DO BRASIL"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 104 ------------------------------------------------------------------------------

std::string DigitoCEF(const std::string& d) {
    // A two-character result of "10" becomes "0" and the rest is cut to one character, because the
    // callers count on a digit of width one when they build fixed-width fields.
    const std::string t = CalcularModulo11(d, 9);
    return t == "10" ? "0" : t.substr(0, 1);
}

// PadraoCobranca selects one of three layouts with their own widths: cefSICOB has a 14-digit
// number and a 5-character code, cefSINCO 17 and 6, cefSIGCB 15 and 6 or 7. ChecarDadosIniciais
// enforces these widths, and the methods below build on them.
class TImpBanco104 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.Aceite.empty()) b.Aceite = "N";
        if (b.Carteira.empty()) b.Carteira = "1";
        // Clearing first keeps a repeated GerarDados from adding the text again. It also means
        // that guidance set by the caller does not survive for this bank, unlike the other
        // defaults, which fill empty fields only.
        b.OrientacoesBanco.Clear();
        b.OrientacoesBanco.Add(
            "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
            "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
            "Ouvidoria: 0800 725 7474\r\n"
            "     caixa.gov.br      ");
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        const auto padrao = b.Cedente.Banco104.PadraoCobranca;
        const std::string& cart = b.Carteira;
        if (padrao == cefSICOB && cart != "8") throw rtl::Exception("Somente a carteira 8 para SICOB é suportada");
        if (padrao == cefSINCO && cart != "9") throw rtl::Exception("Somente a carteira 9 para SINCO é suportada");
        if (padrao == cefSIGCB && cart != "1" && cart != "2")
            throw rtl::Exception(
                "Carteira inválida. Carteiras válidas para o padrão SIGCB são 1 (registrada) e 2 (sem registro)");
        const int tamanho = padrao == cefSICOB ? 14 : padrao == cefSINCO ? 17 : 15;
        if (static_cast<int>(b.NossoNumero.size()) > tamanho)
            throw rtl::Exception("O tamanho do NossoNúmero não pode ser maior que " + std::to_string(tamanho) +
                                 " caracteres!");
        // The padded number is written back to the boleto. The cefSINCO branches below join it
        // without padding, so they depend on this step for their 17 digits.
        b.NossoNumero = Pad(b.NossoNumero, tamanho);
        const size_t cod = b.Cedente.CodigoCedente.size();
        if (padrao == cefSICOB && cod != 5) throw rtl::Exception("O Código do Cedente deve ter 5 caracteres!");
        if (padrao == cefSINCO && cod != 6) throw rtl::Exception("O Código do Cedente deve ter 6 caracteres!");
        if (padrao == cefSIGCB && cod != 6 && cod != 7)
            throw rtl::Exception("O Código do Cedente deve ter 6 ou 7 caracteres!");
        if (b.Cedente.Agencia.empty()) throw rtl::Exception("Defina a agência bancária!");
    }
    // The code is read as a number and padded to seven digits, so "123456" is taken as "0123456".
    // A code that isn't a number counts as zero.
    static std::string DigitoCedente(const TImpBoleto& b) {
        return DigitoCEF(Pad(std::to_string(rtl::StrToInt64Def(b.Cedente.CodigoCedente, 0)), 7));
    }
    // The digit also covers the prefix printed before the number: "8", "9", or the carteira
    // followed by "4". The same prefixes appear in GetNumeroBancario and must stay equal to these.
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        switch (b.Cedente.Banco104.PadraoCobranca) {
        case cefSICOB: return DigitoCEF("8" + Pad(b.NossoNumero, 14));
        case cefSINCO: return DigitoCEF("9" + b.NossoNumero);
        default: return DigitoCEF(b.Carteira + "4" + Pad(b.NossoNumero, 15));
        }
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        switch (c.Banco104.PadraoCobranca) {
        // 5 + 4 + 1 + 1 + 14 gives 25 digits, and the cefSINCO line below has 1 + 6 + 1 + 17.
        case cefSICOB: return c.CodigoCedente + Pad(c.Agencia, 4) + "8" + "7" + Pad(b.NossoNumero, 14);
        case cefSINCO: return "1" + c.CodigoCedente + "9" + b.NossoNumero;
        case cefSIGCB: {
            const std::string n = Pad(std::to_string(rtl::StrToInt64Def(b.NossoNumero, 0)), 15);
            const std::string cod = rtl::Trim(c.CodigoCedente);
            // The beneficiary block is seven digits wide. A six-digit code is completed with its
            // own check digit, while a seven-digit code already fills the block.
            const std::string cc = cod.size() > 6 ? Pad(cod, 7) : Pad(cod, 6) + DigitoCedente(b);
            // The number is split in three with the carteira and "4" between the parts. With
            // 123456789012345 and carteira 1 the block gives the code, then 123, 1, 456, 4 and
            // 789012345. That is 7 + 3 + 1 + 3 + 1 + 9 = 24 digits, and the digit over all of them
            // is the 25th.
            const std::string base = cc + n.substr(0, 3) + b.Carteira + n.substr(3, 3) + "4" + n.substr(6, 9);
            return base + DigitoCEF(base);
        }
        }
        // Reached for a PadraoCobranca outside the three cases; the empty text then fails the
        // length test in GerarDados.
        return {};
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        switch (b.Cedente.Banco104.PadraoCobranca) {
        case cefSICOB: return "8" + Pad(b.NossoNumero, 14) + "-" + GetDigitoNossoNum(b);
        case cefSINCO: return "9" + b.NossoNumero + "-" + GetDigitoNossoNum(b);
        default: return b.Carteira + "4/" + Pad(b.NossoNumero, 15) + "-" + GetDigitoNossoNum(b);
        }
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        const std::string ag4 = Agencia4(b);
        const std::string& cod = b.Cedente.CodigoCedente;
        switch (b.Cedente.Banco104.PadraoCobranca) {
        // The dots are for display. The digit is computed over the same figures without them:
        // agency, 870000 and code.
        case cefSICOB: return ag4 + ".870.000" + cod + "-" + DigitoCEF(ag4 + "870000" + cod);
        case cefSINCO: return ag4 + "/" + cod + "-" + DigitoCEF(ag4 + cod);
        default: return ag4 + "/" + cod + "-" + DigitoCedente(b);
        }
    }
    std::string GetCodigoBanco() override { return "104"; }
    std::string GetCodigoBancoComDigito() override { return "104-0"; }
    std::string GetNomeBanco() override { return "Caixa"; }
    // This is the printed label alone. GetCampoLivre keeps using b.Carteira, so "RG" and "SR"
    // never reach the bar code.
    std::string GetCarteira(TImpBoleto& b) override {
        switch (b.Cedente.Banco104.PadraoCobranca) {
        case cefSICOB: return b.Carteira;
        case cefSINCO: return "1";
        default: return b.Carteira == "1" ? "RG" : "SR";
        }
    }
};

// ---- 341 ------------------------------------------------------------------------------

class TImpBanco341 : public TImpClasseBanco {
public:
    // Carteira gets no default for this bank. The caller has to supply it, and the checks demand
    // three characters.
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.EspecieDoc.empty()) b.EspecieDoc = "DP";
        if (b.Aceite.empty()) b.Aceite = "N";
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        PadAte(b.NossoNumero, 8, "O tamanho do NossoNúmero não pode ser maior que 8 caracteres!");
        const TCedente& c = b.Cedente;
        if (c.ContaCorrente.size() != 5) throw rtl::Exception("A conta corrente deve ter 5 caracteres!");
        // The account digit takes a place in the free field, where a blank or a missing character
        // would break the 25 digits.
        if (!Informado(c.DigitoContaCorrente)) throw rtl::Exception("Especifique o dígito da ContaCorrente!");
        if (c.Agencia.empty()) throw rtl::Exception("Defina a agência bancária!");
        if (b.Carteira.size() != 3) throw rtl::Exception("A carteira deve ter 3 caracteres!");
        if (rtl::Trim(c.CodigoCedente).empty())
            throw rtl::Exception("Para a carteira " + b.Carteira + " é necessário definir o código do cedente!");
    }
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        // The carteira is looked up below with a plain substring search, which relies on the three
        // characters required by the checks: a shorter "12" would match inside "126". For
        // carteiras not in the list the digit covers agency, account, carteira and number, 4 + 5 +
        // 3 + 8 = 20 digits.
        const std::string carteiraNosso = Pad(b.Carteira, 3) + Pad(b.NossoNumero, 8);
        // In these carteiras the digit leaves the agency and account out.
        if (std::string_view("126 131 146 150 168").find(b.Carteira) != std::string_view::npos)
            return CalcularModulo10(carteiraNosso);
        return CalcularModulo10(Agencia4(b) + Pad(b.Cedente.ContaCorrente, 5) + carteiraNosso);
    }
    // The widths are 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25. The number's digit sits between the number
    // and the agency.
    std::string GetCampoLivre(TImpBoleto& b) override {
        return b.Carteira + Pad(b.NossoNumero, 8) + GetDigitoNossoNum(b) + Agencia4(b) +
               Pad(b.Cedente.ContaCorrente, 5) + Caractere(b.Cedente.DigitoContaCorrente) + "000";
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        return b.Carteira + "/" + Pad(b.NossoNumero, 8) + "-" + GetDigitoNossoNum(b);
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        return b.Cedente.Agencia + "/" + b.Cedente.ContaCorrente + "-" + Caractere(b.Cedente.DigitoContaCorrente);
    }
    std::string GetCodigoBanco() override { return "341"; }
    std::string GetCodigoBancoComDigito() override { return "341-7"; }
    std::string GetNomeBanco() override { return "Itau"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 237 ------------------------------------------------------------------------------

// Agency of four, account of up to `conta` digits and a carteira of `carteira`
// characters: the checks the Bradesco and Unibanco models share.
template <class Erro>
void ChecarAgenciaConta(TImpBoleto& b, size_t conta, size_t carteira, const std::string& mensagemCarteira) {
    // Through this reference the padded account and agency go back into the boleto. The free
    // fields of 237 and of 409 with carteira 4 then join the agency, and 237 the account too,
    // without padding them again.
    TCedente& c = b.Cedente;
    PadAte<Erro>(c.ContaCorrente, conta,
                 "A conta corrente não pode ter mais que " + std::to_string(conta) + " dígitos!");
    PadAte<Erro>(c.Agencia, 4, "A agência deve ter 4 dígitos!");
    if (b.Carteira.size() != carteira) throw Erro(mensagemCarteira);
}

// Relies on its checks for every width: after them the number has 11 digits, the account 7, the
// agency 4 and the carteira 2, so the methods below join the fields directly.
class TImpBanco237 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.EspecieDoc.empty()) b.EspecieDoc = "DM";
        if (b.Aceite.empty()) b.Aceite = "N";
        if (b.Carteira.empty()) b.Carteira = "06";
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        PadAte(b.NossoNumero, 11, "O tamanho do NossoNúmero não pode ser maior que 11 caracteres!");
        ChecarAgenciaConta<rtl::Exception>(b, 7, 2, "A carteira deve possuir 2 dígitos!");
    }
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        int r = 0;
        const std::string t = CalcularModulo11(b.Carteira + b.NossoNumero, 7, &r);
        // A remainder of 1 prints the letter "P" in place of the digit. This is harmless to the
        // bar code, since GetCampoLivre leaves the digit out.
        return r == 1 ? "P" : t;
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        // 4 + 2 + 11 + 7 and the closing zero make 25.
        return b.Cedente.Agencia + b.Carteira + b.NossoNumero + b.Cedente.ContaCorrente + "0";
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        return b.Carteira + "/" + b.NossoNumero + "-" + GetDigitoNossoNum(b);
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        return rtl::LeftStr(c.Agencia, 4) + "-" + Caractere(c.DigitoAgencia) + "/" + c.ContaCorrente + "-" +
               Caractere(c.DigitoContaCorrente);
    }
    std::string GetCodigoBanco() override { return "237"; }
    std::string GetCodigoBancoComDigito() override { return "237-2"; }
    std::string GetNomeBanco() override { return "BRADESCO"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 409 ------------------------------------------------------------------------------

// Digits from the right times 2 ... 9, repeating; (sum x 10) mod 11, "0" for 0 and 10.
std::string DigitoUnibanco(const std::string& d) {
    // For "12" the sum is 2 x 2 + 1 x 3 = 7, and 70 mod 11 gives "4". Multiplying by 10 before the
    // division yields the digit directly, with no subtraction from 11.
    const int n = static_cast<int>(rtl::SomaPonderada(d, 2, 9, 2) * 10 % 11);
    return n == 10 ? "0" : std::to_string(n);
}

// Carteira "1" and carteira "4" use different check digits and different free fields. The checks
// accept any one-character carteira, but for others GetCampoLivre returns an empty text and
// GerarDados refuses the boleto.
class TImpBanco409 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.EspecieDoc.empty()) b.EspecieDoc = "RC";
        if (b.Aceite.empty()) b.Aceite = "N";
        if (b.Carteira.empty()) b.Carteira = "1";
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        PadAte<EImpBoleto>(b.NossoNumero, 10, "O tamanho do NossoNúmero não pode ser maior que 10 caracteres!");
        ChecarAgenciaConta<EImpBoleto>(b, 6, 1, "A carteira deve possuir 1 dígito!");
    }
    // This digit serves carteira "1". Carteira "4" takes its digit from DigitoUnibanco through
    // NossoComDigito.
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        int r = 0;
        const std::string t = CalcularModulo11(b.NossoNumero, 9, &r);
        return r == 0 || r == 10 ? "0" : t.substr(0, 1);
    }
    // Returns eleven digits, the number of ten and its digit. GetNumeroBancario cuts it at
    // position 10 to print the two apart.
    static std::string NossoComDigito(const TImpBoleto& b) {
        const std::string n = Pad(b.NossoNumero, 10);
        return n + DigitoUnibanco(n);
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        // 1 + 2 + 15 fixed digits leave seven for CodigoCedente, which is joined as typed, so it
        // must have exactly seven digits.
        if (b.Carteira == "1") return "5" + b.Cedente.CodigoCedente + "00" + Pad(b.NossoNumero, 15);
        if (b.Carteira != "4") return {};
        const std::string nnd = NossoComDigito(b);
        // The due date is part of the free field: 5 March 2010 enters as 100305. The widths are 2
        // + 6 + 4 + 1 + 11 + 1 = 25. The last digit covers "1" followed by the number with its
        // digit, so it is a check on a value that is already checked.
        return "04" + rtl::FormatDateTime("yymmdd", b.Vencimento) + b.Cedente.Agencia +
               DigitoUnibanco(b.Cedente.Agencia) + nnd + DigitoUnibanco("1" + nnd);
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        if (b.Carteira == "1") return b.NossoNumero + "-" + GetDigitoNossoNum(b);
        if (b.Carteira != "4") return {};
        const std::string nnd = NossoComDigito(b);
        // The leading "1/" is the same "1" that the final digit covers, so the two must change
        // together.
        return "1/" + nnd.substr(0, 10) + "-" + nnd.substr(10) + "/" + DigitoUnibanco("1" + nnd);
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        return b.Cedente.Agencia + "/" + b.Cedente.ContaCorrente + "-" + Caractere(b.Cedente.DigitoContaCorrente);
    }
    std::string GetCodigoBanco() override { return "409"; }
    std::string GetCodigoBancoComDigito() override { return "409-0"; }
    std::string GetNomeBanco() override { return "UNIBANCO"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 033 ------------------------------------------------------------------------------

void PadroesSantander(TImpBoleto& b) {
    // Shared by the classes for 033 and 353. The default carteira "COB" passes the checks of 033
    // with an eleven-digit beneficiary code, but not with a seven-digit one, where the caller must
    // give 101, 102 or 201. The class for 353 turns it into 102 in the bar code.
    if (b.Especie.empty()) b.Especie = "R$";
    if (b.EspecieDoc.empty()) b.EspecieDoc = "DM - CI";
    if (b.Aceite.empty()) b.Aceite = "N";
    if (b.Carteira.empty()) b.Carteira = "COB";
}

// The length of CodigoCedente picks between two layouts. With eleven digits the number has 7
// digits and the free field ends in two check digits; with seven the number has 12 and the
// carteira closes the field.
class TImpBanco033 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override { PadroesSantander(b); }
    static bool Codigo11(const TImpBoleto& b) { return b.Cedente.CodigoCedente.size() == 11; }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        const size_t cod = b.Cedente.CodigoCedente.size();
        if (cod != 7 && cod != 11) throw rtl::Exception("O código do cedente deve ter 7 ou 11 dígitos!");
        // Carteira and account digit are tested in the other branch alone, because the free field
        // of an eleven-digit code contains neither.
        if (cod == 11) {
            PadAte(b.NossoNumero, 7, "O tamanho do NossoNúmero não pode ser maior que 7 caracteres!");
        } else {
            PadAte(b.NossoNumero, 12, "O tamanho do NossoNúmero não pode ser maior que 12 caracteres!");
            if (b.Carteira != "101" && b.Carteira != "102" && b.Carteira != "201")
                throw rtl::Exception(
                    "A carteira deve ser 101 (Cobrança Simples Rápida COM Registro),\r102 (Cobrança simples SEM "
                    "Registro) ou 201 (Penhor)");
            if (!Informado(b.Cedente.DigitoContaCorrente))
                throw rtl::Exception("Informe o dígito da conta corrente.");
        }
        if (b.Cedente.Agencia.empty()) throw rtl::Exception("Defina a agência bancária!");
    }
    // Reading the agency as a number drops its leading zeros before the padding, so "0123" gives
    // "123" and "12" gives "012".
    static std::string A3(const TImpBoleto& b) {
        return Pad(std::to_string(rtl::StrToInt64Def(b.Cedente.Agencia, 0)), 3);
    }
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        // Three digits of agency and seven of the number meet the ten positional weights one to
        // one.
        if (Codigo11(b)) return DigitoPesosPosicionais(A3(b) + Pad(b.NossoNumero, 7), "7319731973");
        const int r = static_cast<int>(rtl::SomaPonderada(Pad(b.NossoNumero, 12), 2, 9, 2) % 11);
        // The number 12 sums to 2 x 2 + 1 x 3 = 7 and gives 11 - 7 = "4". Remainders 0 and 1 would
        // give 11 and 10, two characters, and become "0".
        return r <= 1 ? "0" : r == 10 ? "1" : std::to_string(11 - r);
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        const std::string& cod = b.Cedente.CodigoCedente;
        // 1 + 7 + 13 + 1 + 3 gives 25, where the 13 are the twelve digits of the number and its
        // check digit.
        if (!Codigo11(b)) return "9" + cod + Pad(b.NossoNumero + GetDigitoNossoNum(b), 13) + "0" + b.Carteira;
        // 11 + 7 + 2 + 3 gives 23 digits, and the pair from DigitosD1D2, computed over all of
        // them, completes the 25.
        const std::string base = cod + Pad(b.NossoNumero, 7) + "00" + "033";
        return base + DigitosD1D2(base);
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        return A3(b) + " " + Pad(b.NossoNumero, Codigo11(b) ? 7 : 12) + "-" + GetDigitoNossoNum(b);
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        const std::string& c = b.Cedente.CodigoCedente;
        // Cuts the eleven digits as 3, 2, 5 and 1: 12345678901 prints as 123.45.67890.1.
        if (Codigo11(b)) return c.substr(0, 3) + "." + c.substr(3, 2) + "." + c.substr(5, 5) + "." + c.substr(10, 1);
        return b.Cedente.Agencia + " " + c;
    }
    std::string GetCodigoBanco() override { return "033"; }
    std::string GetCodigoBancoComDigito() override { return "033-7"; }
    std::string GetNomeBanco() override { return "Santander"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 353 ------------------------------------------------------------------------------

class TImpBanco353 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override { PadroesSantander(b); }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        // The number is limited to seven digits here, while the methods below widen it to twelve
        // with zeros for the digit, the bar code and the print.
        PadAte<EImpBoleto>(b.NossoNumero, 7, "O tamanho do NossoNúmero não pode ser maior que 7 caracteres!");
        if (b.Cedente.CodigoCedente.size() != 7) throw EImpBoleto("O Código do Cedente deve ter 7 caracteres!");
        if (b.Cedente.Agencia.empty()) throw EImpBoleto("Defina a agência bancária!");
    }
    // The twelve digits weighted 2 ... 9 from the right, as the bank's
    // remittance and bar code take them: a remainder of 0 or 1 gives 0.
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        const int r = static_cast<int>(rtl::SomaPonderada(Pad(b.NossoNumero, 12), 2, 9, 2) % 11);
        return r <= 1 ? "0" : std::to_string(11 - r);
    }
    // The number with its digit and the account's wallet (102 for one
    // named, as "COB"), as the remittance registers them.
    std::string GetCampoLivre(TImpBoleto& b) override {
        // A carteira of one to three digits is used as it stands, padded: "5" becomes "005" and
        // "101" stays. "COB", an empty text or a longer value gives "102". Together with 1 + 7 +
        // 13 + 1 it closes the 25 digits.
        const std::string carteira = rtl::Trim(b.Carteira);
        return "9" + Pad(rtl::LeftStr(b.Cedente.CodigoCedente, 7), 7) +
               Pad(Pad(b.NossoNumero, 12) + GetDigitoNossoNum(b), 13) + "0" +
               (!carteira.empty() && carteira.size() <= 3 && rtl::IsDigits(carteira) ? Pad(carteira, 3) : "102");
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        return Pad(b.NossoNumero, 12) + " " + GetDigitoNossoNum(b);
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        return b.Cedente.Agencia + " / " + b.Cedente.CodigoCedente;
    }
    std::string GetCodigoBanco() override { return "353"; }
    std::string GetCodigoBancoComDigito() override { return "353-0"; }
    std::string GetNomeBanco() override { return "Santander"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 003 ------------------------------------------------------------------------------

class TImpBanco003 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.Aceite.empty()) b.Aceite = "N";
        if (b.Carteira.empty()) b.Carteira = "CNR";
    }
    // Every failed check goes into one message.
    void ChecarDadosIniciais(TImpBoleto& b) override {
        // The common checks still throw one at a time, before the collecting below begins, so an
        // empty number hides the other messages.
        TImpClasseBanco::ChecarDadosIniciais(b);
        const TCedente& c = b.Cedente;
        std::string erros;
        if (c.Convenio.empty()) erros += "É necessário informar o convênio!\r";
        if (c.DigitoAgencia == '\0') erros += "É necessário informar o dígito da agência!\r";
        if (c.DigitoContaCorrente == '\0') erros += "É necessário informar o dígito da conta corrente!\r";
        if (c.Agencia.size() != 3) erros += "O número da agência deve ter 3 dígitos";
        if (b.Carteira != "001" && b.Carteira != "CNR") {
            // The agency message has no line end of its own, so one is added here before the
            // carteira message follows it.
            if (!erros.empty() && erros.back() != '\r') erros += "\r";
            erros += "Carteira inválida: carteiras válidas para este banco são CNR (não registrada) e 001 (registrada)";
        }
        if (!erros.empty()) throw EImpBoleto(erros);
    }
    // The bank prints no nosso-número digit.
    std::string GetDigitoNossoNum(TImpBoleto&) override { return {}; }
    std::string GetCampoLivre(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        const std::string agencia = Pad(c.Agencia, 3) + Caractere(c.DigitoAgencia);
        // Agency with digit takes 4 places. For "CNR" 4 + 4 + 16 + 1 gives 25, and for "001" 4 + 7
        // + 6 + 7 + 1 does. The registered layout carries the due date, 5 March 2010 as 050310,
        // and leaves Convenio out.
        if (b.Carteira != "001") return agencia + Pad(c.Convenio, 4) + Pad(b.NossoNumero, 16) + "8";
        return agencia + Pad(b.NossoNumero, 7) + rtl::FormatDateTime("ddmmyy", b.Vencimento) + "0000000" + "0";
    }
    // The widths match those in GetCampoLivre, so the printed number shows the same digits as the
    // bar code.
    std::string GetNumeroBancario(TImpBoleto& b) override { return Pad(b.NossoNumero, b.Carteira == "001" ? 7 : 16); }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        return Agencia4(b) + "-" + Caractere(c.DigitoAgencia) + "/" + c.ContaCorrente + "-" +
               Caractere(c.DigitoContaCorrente);
    }
    std::string GetCodigoBanco() override { return "003"; }
    std::string GetCodigoBancoComDigito() override { return "003-5"; }
    std::string GetNomeBanco() override { return "Banco da Amazônia S/A"; }
    // The registered carteira 001 prints as an empty text, while "CNR" prints as it is.
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira == "001" ? std::string() : b.Carteira; }
};

// ---- 356 ------------------------------------------------------------------------------

class TImpBanco356 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.EspecieDoc.empty()) b.EspecieDoc = "57";
        if (b.Aceite.empty()) b.Aceite = "A";
        if (b.Carteira.empty()) b.Carteira = "20";
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        // The padded number and, further down, the padded agency are written back. With the
        // seven-character account they have the fixed widths that the digit and the free field
        // below rely on.
        PadAte(b.NossoNumero, 13, "O tamanho do NossoNúmero não pode ser maior que 13 caracteres!");
        TCedente& c = b.Cedente;
        if (c.ContaCorrente.size() != 7) throw rtl::Exception("A conta corrente deve ter 7 caracteres!");
        if (c.Agencia.empty()) throw rtl::Exception("Defina a agência bancária!");
        PadAte(c.Agencia, 4, "O número da agência não pode ser maior que 4 dígitos!");
    }
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        return CalcularModulo10(b.NossoNumero + b.Cedente.Agencia + b.Cedente.ContaCorrente);
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        // 4 + 7 + 1 + 13 gives 25, with the digit ahead of the number.
        return b.Cedente.Agencia + b.Cedente.ContaCorrente + GetDigitoNossoNum(b) + b.NossoNumero;
    }
    std::string GetNumeroBancario(TImpBoleto& b) override { return b.NossoNumero; }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        // The check digit is printed here, after the account; GetNumeroBancario gives the number
        // without it.
        return b.Cedente.Agencia + "/" + b.Cedente.ContaCorrente + "/" + GetDigitoNossoNum(b);
    }
    std::string GetCodigoBanco() override { return "356"; }
    std::string GetCodigoBancoComDigito() override { return "356-5"; }
    std::string GetNomeBanco() override { return "Real"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 097 ------------------------------------------------------------------------------

class TImpBanco097 : public TImpClasseBanco {
public:
    // Layouts 0 and 1 are supported. Another value gets no default carteira and passes the
    // layout-specific checks untested, then makes GetCampoLivre throw.
    static int Versao(const TImpBoleto& b) { return b.Cedente.Banco097.VersaoLayout; }
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.Carteira.empty() && Versao(b) == 0) b.Carteira = "18";
        if (b.Carteira.empty() && Versao(b) == 1) b.Carteira = "1";
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        const TCedente& c = b.Cedente;
        if (c.Convenio.empty()) throw EImpBoleto("É necessário informar o convênio!");
        if (c.Agencia.size() != 4) throw EImpBoleto("Código de agência " + c.Agencia + " inválido");
        if (Versao(b) == 0) {
            if (c.Convenio.size() != 4) throw EImpBoleto("Convênio deve ter 4 dígitos!");
            if (b.Carteira.size() != 2)
                throw EImpBoleto("Carteira " + b.Carteira + " inválida para o padrão selecionado");
        } else if (Versao(b) == 1) {
            if (c.Convenio.size() > 6) throw EImpBoleto("Convênio não pode ter mais que 6 dígitos");
            if (b.Carteira != "1")
                throw EImpBoleto("Carteira inválida para o padrão selecionado. Carteiras válidas: 1");
        }
        if (b.NossoNumero.size() >= 7)
            throw EImpBoleto(Fmt("O tamanho do Nosso Número não pode ser maior que %d caracteres!", "6"));
    }
    // The beneficiary's document digit of layout 1: modulo 11 with weights 2 to 9;
    // remainders 0, 1 and 2 give "1".
    static std::string DigitoDocumento(const TImpBoleto& b) {
        const int r = static_cast<int>(rtl::SomaPonderada(ExtrairDigitos(b.Cedente.Cnpj), 2, 9, 2) % 11);
        // Remainders 3 to 10 give 12 - r, from 9 down to 2; a remainder of 5 gives 7. For 0, 1 and
        // 2 the subtraction would give two characters and widen the number, hence the fixed "1".
        return r <= 2 ? "1" : std::to_string(12 - r);
    }
    static std::string NossoVersao1(const TImpBoleto& b) {
        const TCedente& c = b.Cedente;
        // 3 + 1 + 4 + 6 + 6 gives the 20 digits that GetCampoLivre puts after five zeros.
        return Pad(c.CodigoBanco, 3) + DigitoDocumento(b) + Pad(c.Agencia, 4) + Pad(c.Convenio, 6) +
               Pad(b.NossoNumero, 6);
    }
    std::string GetDigitoNossoNum(TImpBoleto&) override { return " "; }
    std::string GetCampoLivre(TImpBoleto& b) override {
        switch (Versao(b)) {
        // The layout 0 number has 7 + 4 + 6 = 17 digits, so six zeros before it and the two-digit
        // carteira after it make 25.
        case 0: return "000000" + GetNumeroBancario(b) + b.Carteira;
        case 1: {
            // The number as the generation stored it, which the remittance
            // registers (its digit over the number, not the document's).
            const std::string gravado = ExtrairDigitos(b.NumeroDoBanco);
            // A stored number is taken if it still has 20 digits once its punctuation is removed;
            // in other cases the number is computed again. GerarDados prints NumeroDoBanco when it
            // is filled, so print and bar code then agree.
            return "00000" + (gravado.size() == 20 ? gravado : NossoVersao1(b));
        }
        default: throw EImpBoleto("Versão do layout inválida!");
        }
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        switch (Versao(b)) {
        case 0: return "1000000" + Pad(b.Cedente.Convenio, 4) + Pad(b.NossoNumero, 6);
        case 1: return NossoVersao1(b);
        // GerarDados asks for the free field first, and that call throws for an unknown layout, so
        // this empty text does not get printed from there.
        default: return {};
        }
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        return rtl::LeftStr(c.Agencia, 4) + "-" + Caractere(c.DigitoAgencia) + " / " + c.CodigoCedente + "-" +
               Caractere(c.DigitoCodigoCedente);
    }
    std::string GetCodigoBanco() override { return "097"; }
    std::string GetCodigoBancoComDigito() override { return "097-" + CalcularModulo11("097", 9); }
    std::string GetNomeBanco() override { return "Credisis"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 756 ------------------------------------------------------------------------------

// A digit's value; any other character raises the conversion error.
int Algarismo(char c) { return rtl::StrToInt(std::string(1, c)); }

// A valid Carteira is three digits: the wallet, then a two-digit modality. "101" is wallet 1 of
// modality 01. The wallet selects the free field, the modality selects the weights of the check
// digit, and CalcularDigitoNossoNumero decides whether that digit is used at all.
class TImpBanco756 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.EspecieDoc.empty()) b.EspecieDoc = "DM";
        if (b.Aceite.empty()) b.Aceite = "N";
        if (b.Carteira.empty()) b.Carteira = "1/02";
        CarteiraComModalidade(b);
    }
    static bool ComDigito(const TImpBoleto& b) { return b.Cedente.Banco756.CalcularDigitoNossoNumero; }
    // "901" gives "01". Carteira must not be empty, as substr throws when it starts beyond the
    // end.
    static std::string Modalidade(const TImpBoleto& b) { return b.Carteira.substr(1, 2); }
    // The wallet alone, as an account may hold it ("1", or zero-filled as
    // "001"), is that wallet of modality 01.
    static void CarteiraComModalidade(TImpBoleto& b) {
        const std::string v = rtl::Trim(b.Carteira);
        const size_t p = v.find_first_not_of('0');
        // The first character other than zero must also be the last one. "001" has it at index 2
        // of 3 and becomes "101", while "101" has it at index 0 and is left alone, so a second run
        // changes nothing. For all zeros p is npos, and the comparison with the last index stops
        // v[p] from being read.
        if (!v.empty() && v.size() <= 3 && p == v.size() - 1 && v[p] >= '1' && v[p] <= '9') b.Carteira = v.substr(p) + "01";
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        CarteiraComModalidade(b);
        const std::string& cart = b.Carteira;
        if (cart != "101" && cart != "102" && cart != "901")
            throw EImpBoleto("Carteira '" + cart +
                             "' inválida.\r\rCarteiras válidas para o banco SICOOB:\r101 - Simples com registro\r"
                             "102 - Simples sem registro\r901 - Com registro - múltiplos contratos");
        // In wallet 1 the number fills eight places of the free field, either eight digits or
        // seven and the check digit. Wallet 9 has nine places. Reading cart[0] relies on the
        // carteira test just above.
        const size_t maximo = cart[0] != '1' ? 9 : ComDigito(b) ? 7 : 8;
        if (b.NossoNumero.size() > maximo)
            throw EImpBoleto(Fmt("O tamanho do 'Nosso Número' não pode ser maior que %d dígitos", std::to_string(maximo)));
        if (b.Cedente.CodigoCedente.size() > 6)
            throw EImpBoleto("O tamanho do 'Código do cedente' não pode ser maior que 6 caracteres");
        const char d = b.Cedente.DigitoCodigoCedente;
        // The digit enters both the weighted sum and the free field, so blanks and letters are
        // stopped here with a clear message, before Algarismo would raise a conversion error.
        if (d < '0' || d > '9') throw EImpBoleto("Dígito do código do cedente inválido");
    }
    // Agency, beneficiary code, its digit and seven digits of the number with
    // the weights 3, 1, 9, 7 from the left (modality 01) or 3, 7, 9, 1 from the
    // right (modality 02); other modalities sum nothing.
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        // The checks can admit a longer number, but the digit is defined over seven digits of it,
        // so the sum below expects a text of 4 + 9 + 1 + 7 = 21.
        if (b.NossoNumero.size() > 7)
            throw EImpBoleto("O tamanho do 'Nosso Número' não pode ser maior que 7 caracteres");
        const TCedente& c = b.Cedente;
        const std::string d = Pad(c.Agencia, 4) + Pad(c.CodigoCedente, 9) + Caractere(c.DigitoCodigoCedente) +
                              Pad(b.NossoNumero, 7);
        const std::string modalidade = Modalidade(b);
        int64_t soma = 0;
        if (modalidade == "01") {
            static const int pesos[] = {3, 1, 9, 7};
            // The first digit of the agency gets weight 3, the next 1, then 9 and 7, and the cycle
            // repeats.
            for (size_t i = 0; i < d.size(); ++i) soma += Algarismo(d[i]) * pesos[i % 4];
        } else if (modalidade == "02") {
            static const int pesos[] = {3, 7, 9, 1};
            // Here the last digit of the number gets weight 3, the one before it 7, and so on
            // leftwards.
            for (size_t i = 0; i < d.size(); ++i)
                soma += Algarismo(d[d.size() - 1 - i]) * pesos[i % 4];
        }
        const int r = static_cast<int>(soma % 11);
        // A sum that leaves 4 gives "7". Remainders 0 and 1 would give 11 and 10, so both become
        // "0".
        return r <= 1 ? "0" : std::to_string(11 - r);
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        const std::string digito = Caractere(c.DigitoCodigoCedente);
        // Wallet 9 has 1 + 4 + 8 + 1 + 9 + 2 = 25 digits and no check digit for the number.
        if (b.Carteira[0] == '9')
            return "9" + Pad(c.Agencia, 4) + Pad(c.CodigoCedente, 8) + digito + Pad(b.NossoNumero, 9) +
                   Pad(Modalidade(b), 2);
        // Both forms are eight digits wide, so the rest of the field does not move: 1 + 4 + 2 + 6
        // + 1 + 8 + 3 = 25.
        const std::string n = ComDigito(b) ? Pad(b.NossoNumero, 7) + GetDigitoNossoNum(b) : Pad(b.NossoNumero, 8);
        return b.Carteira.substr(0, 1) + Pad(c.Agencia, 4) + Modalidade(b) + Pad(c.CodigoCedente, 6) + digito + n +
               "001";
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        return Pad(b.NossoNumero, 14) + (ComDigito(b) ? "-" + GetDigitoNossoNum(b) : std::string());
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        return b.Cedente.Agencia + "/" + Pad(b.Cedente.CodigoCedente, 9) + Caractere(b.Cedente.DigitoCodigoCedente);
    }
    std::string GetCodigoBanco() override { return "756"; }
    std::string GetCodigoBancoComDigito() override { return "756-0"; }
    std::string GetNomeBanco() override { return "Sicoob"; }
    // "101" prints as "1/01".
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira.substr(0, 1) + "/" + Modalidade(b); }
};

// ---- 748 ------------------------------------------------------------------------------

class TImpBanco748 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.EspecieDoc.empty()) b.EspecieDoc = "DI";
        if (b.Aceite.empty()) b.Aceite = "N";
        if (b.Carteira.empty()) b.Carteira = "1";
        if (b.LocalPagamento.empty()) b.LocalPagamento = "PAGÁVEL PREFERENCIALMENTE NAS COOP. DE CREDITO DO SICREDI";
    }
    // The agency and its branch, six digits, however the agency was typed.
    static std::string Agencia6(const TImpBoleto& b) { return ExtrairDigitos(b.Cedente.Agencia); }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        // Punctuation is not counted, so "0123.45" is accepted. FormataAgencCodigoCedente later
        // cuts these digits at 4 and 2, which needs all six to be there.
        if (Agencia6(b).size() != 6) throw rtl::Exception("Informe o número da agência com 6 dígitos numéricos");
        if (b.Carteira != "1" && b.Carteira != "3")
            throw rtl::Exception(
                "Carteira inválida: Informe '1' para cobrança com registro ou '3' para cobrança sem registro");
    }
    // The year of the title's emission, as the remittance registers it.
    static std::string Ano(const TImpBoleto& b) { return rtl::FormatDateTime("yy", b.DataDocumento); }
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        // The literal "2" is the same one that GetNumeroBancario prints between year and number,
        // so the digit and the print must keep it in common.
        const std::string t = CalcularModulo11(Agencia6(b) + b.Cedente.CodigoCedente + Ano(b) + "2" + Pad(b.NossoNumero, 5), 9);
        return t == "10" ? "0" : t.substr(0, 1);
    }
    std::string GetNumeroBancario(TImpBoleto& b) override {
        // A title issued in 2010 with number 123 gives 10/200123 and its digit. The year is that
        // of the document date, not of the due date.
        return Ano(b) + "/2" + Pad(b.NossoNumero, 5) + "-" + GetDigitoNossoNum(b);
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        // The printed number is reused without its separators, so the bar code cannot differ from
        // it: 10/200123-D yields the nine digits 10200123D, where D is the check digit.
        std::string nosso;
        for (char ch : GetNumeroBancario(b))
            if (ch != ',' && ch != '-' && ch != '.' && ch != '/') nosso += ch;
        // The widths are 1 + 1 + 9 + 6, then CodigoCedente, then 1 + 1. The code must have five
        // digits to reach 24 and leave the last place for the digit below. The flag after it tells
        // whether the boleto has a value, and the common checks have already refused a zero one.
        const std::string base =
            b.Carteira + "1" + nosso + Agencia6(b) + b.Cedente.CodigoCedente + (b.Valor.IsZero() ? "0" : "1") + "0";
        int r = 0;
        const std::string t = CalcularModulo11(base, 9, &r);
        // Remainders 0 and 1 both give "0", whatever text CalcularModulo11 returned for them.
        return base + (r <= 1 ? "0" : t);
    }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        const std::string a = Agencia6(b);
        // "012345" with its code prints as 0123.45 and the code after another dot.
        return a.substr(0, 4) + "." + a.substr(4, 2) + "." + b.Cedente.CodigoCedente;
    }
    std::string GetCodigoBanco() override { return "748"; }
    std::string GetCodigoBancoComDigito() override { return "748-X"; }
    std::string GetNomeBanco() override { return "SICREDI"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 399 ------------------------------------------------------------------------------

// HSBC's registered carteira CSB only: a ten-digit nosso número of the
// bank's client code and a sequence, and a ten-digit beneficiary code.
class TImpBanco399 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.EspecieDoc.empty()) b.EspecieDoc = "PD";
        if (b.Aceite.empty()) b.Aceite = "NÃO";
        if (b.Carteira.empty()) b.Carteira = "CSB";
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        const TCedente& c = b.Cedente;
        if (b.Carteira != "CSB")
            throw EImpBoleto("Informe a carteira CSB - Cobrança Registrada. Outras carteiras não são suportadas");
        // The length must be exact. Nothing is padded for this bank, and GetCampoLivre joins
        // number and beneficiary code as typed.
        if (b.NossoNumero.size() != 10)
            throw EImpBoleto("Informe o Nosso Número com 10 dígitos, no formato CCCCCNNNNN, onde CCCCC é o código de "
                             "cliente fornecido pelo HSBC e NNNNN é o número sequencial do nosso número");
        if (c.CodigoCedente.size() != 10) throw EImpBoleto("Informe o código do cedente com 10 dígitos");
        if (!Informado(c.DigitoCodigoCedente)) throw EImpBoleto("Informe o dígito do código do cedente");
        if (!Informado(c.DigitoAgencia)) throw EImpBoleto("Informe o dígito da agência da conta do cedente");
    }
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        const std::string d = CalcularModulo11(b.NossoNumero, 7);
        // A result of "10" becomes "0" so that the digit keeps one place in the free field.
        return d == "10" ? "0" : d;
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        // 10 + 1 + 10 + 1 + 2 + 1 gives 25.
        return b.NossoNumero + GetDigitoNossoNum(b) + b.Cedente.CodigoCedente +
               Caractere(b.Cedente.DigitoCodigoCedente) + "00" + "1";
    }
    std::string GetNumeroBancario(TImpBoleto& b) override { return b.NossoNumero + " " + GetDigitoNossoNum(b); }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        return b.Cedente.Agencia + "-" + b.Cedente.CodigoCedente + Caractere(b.Cedente.DigitoCodigoCedente);
    }
    std::string GetCodigoBanco() override { return "399"; }
    std::string GetCodigoBancoComDigito() override { return "399-9"; }
    std::string GetNomeBanco() override { return "HSBC"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }
};

// ---- 151 ------------------------------------------------------------------------------

class TImpBanco151 : public TImpClasseBanco {
public:
    void InicializaDadosPadroes(TImpBoleto& b) override {
        if (b.Especie.empty()) b.Especie = "R$";
        if (b.Aceite.empty()) b.Aceite = "N";
        if (b.Carteira.empty()) b.Carteira = "CIDENT";
        const std::string& m = b.Cedente.Banco151.ModalidadeConta;
        // Keeps the last character of a two-character modality, so "04" becomes "4". An empty text
        // stays empty without an error here, and the checks that follow then demand two
        // characters.
        modalidade_ = m.size() == 2 ? m.substr(1, 1) : m.substr(0, 1);
    }
    void ChecarDadosIniciais(TImpBoleto& b) override {
        TImpClasseBanco::ChecarDadosIniciais(b);
        const TCedente& c = b.Cedente;
        if (c.Banco151.ModalidadeConta.size() != 2)
            throw EImpBoleto("Para Nossa Caixa, é necessário informar a Modalidade da Conta com 2 caracteres!");
        if (rtl::Trim(c.ContaCorrente).empty())
            throw EImpBoleto("Para Nossa Caixa, é necessário informar a conta corrente!");
        if (!c.DigitoContaCorrente)
            throw EImpBoleto("Para Nossa Caixa, é necessário informar o dígito da conta corrente!");
        // Seven digits here and the "99" that N9 puts in front make nine, so N9 pads nothing once
        // the checks have run.
        PadAte<EImpBoleto>(b.NossoNumero, 7, "O tamanho do NossoNúmero deve ter no máximo 7 caracteres!");
        if (c.Agencia.empty()) throw EImpBoleto("Defina a agência bancária!");
    }
    static std::string N9(const TImpBoleto& b) { return Pad("99" + b.NossoNumero, 9); }
    std::string GetDigitoNossoNum(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        // Agency 4, modality 2, account 7, account digit 1 and number 9 make 23 digits, one for
        // each of the 23 weights. The weight cycle 3, 1, 9, 7 starts again at the fifteenth, where
        // the number begins, so the widths cannot change without the weight text.
        return DigitoPesosPosicionais(Pad(c.Agencia, 4) + c.Banco151.ModalidadeConta + Pad(c.ContaCorrente, 7) +
                                          Caractere(c.DigitoContaCorrente) + N9(b),
                                      "31973197319731319731973");
    }
    std::string GetCampoLivre(TImpBoleto& b) override {
        // The number 123 becomes 990000123 in N9 and enters with the same nine digits. With agency
        // 4, modality 1, account 6 and "151" the base has 23 digits, and DigitosD1D2 adds the last
        // two. The account is padded to six here but to seven for the check digit above.
        const std::string base =
            "9" + N9(b).substr(1) + Pad(b.Cedente.Agencia, 4) + modalidade_ + Pad(b.Cedente.ContaCorrente, 6) + "151";
        return base + DigitosD1D2(base);
    }
    std::string GetNumeroBancario(TImpBoleto& b) override { return N9(b) + "-" + GetDigitoNossoNum(b); }
    std::string FormataAgencCodigoCedente(TImpBoleto& b) override {
        const TCedente& c = b.Cedente;
        return Agencia4(b) + " " + c.Banco151.ModalidadeConta + " " + Pad(c.ContaCorrente, 7) + " " +
               Caractere(c.DigitoContaCorrente);
    }
    std::string GetCodigoBanco() override { return "151"; }
    std::string GetCodigoBancoComDigito() override { return "151-1"; }
    std::string GetNomeBanco() override { return "NossaCaixa"; }
    std::string GetCarteira(TImpBoleto& b) override { return b.Carteira; }

private:
    // Written by InicializaDadosPadroes and read by GetCampoLivre, so the first must have run on
    // this same object. Without it the free field comes out one digit short.
    std::string modalidade_;
};

template <class T>
std::unique_ptr<TImpClasseBanco> Criar() {
    // Each call gives a new object owned by the caller, so a class that keeps state, such as
    // modalidade_, shares nothing between boletos.
    return std::make_unique<T>();
}

}  // namespace

void RegistrarClasseBanco(const std::string& nomeClasse, TFabricaClasseBanco fabrica) {
    std::lock_guard<std::mutex> l(Trava());
    // A second registration under the same name replaces the first. FabricaDoBanco finds a class
    // only when its name is "TImpBanco" followed by the code in three digits.
    Registro()[nomeClasse] = fabrica;
}

void RegistrarBancosImpressao() {
    static std::once_flag uma;
    // The list is entered once even with several threads calling, and the others wait until it is
    // complete. Later calls do nothing, so a factory registered afterwards under one of these
    // names stays in place.
    std::call_once(uma, [] {
        RegistrarClasseBanco("TImpBanco001", Criar<TImpBanco001>);
        RegistrarClasseBanco("TImpBanco104", Criar<TImpBanco104>);
        RegistrarClasseBanco("TImpBanco237", Criar<TImpBanco237>);
        RegistrarClasseBanco("TImpBanco341", Criar<TImpBanco341>);
        RegistrarClasseBanco("TImpBanco409", Criar<TImpBanco409>);
        RegistrarClasseBanco("TImpBanco003", Criar<TImpBanco003>);
        RegistrarClasseBanco("TImpBanco033", Criar<TImpBanco033>);
        RegistrarClasseBanco("TImpBanco353", Criar<TImpBanco353>);
        RegistrarClasseBanco("TImpBanco356", Criar<TImpBanco356>);
        RegistrarClasseBanco("TImpBanco097", Criar<TImpBanco097>);
        RegistrarClasseBanco("TImpBanco756", Criar<TImpBanco756>);
        RegistrarClasseBanco("TImpBanco748", Criar<TImpBanco748>);
        RegistrarClasseBanco("TImpBanco399", Criar<TImpBanco399>);
        RegistrarClasseBanco("TImpBanco151", Criar<TImpBanco151>);
    });
}

// The checks common to the banks. The bank classes above call this before their own, so they can
// count on a number that is not empty, which PadAte would otherwise turn into zeros. A due date of
// 0 counts as not given, and up to seven instruction lines pass.
void TImpClasseBanco::ChecarDadosIniciais(TImpBoleto& b) {
    if (b.NossoNumero.empty()) throw EImpBoleto("Nosso Número não informado!");
    if (b.Vencimento == 0) throw EImpBoleto("Data de vencimento não informada!");
    if (b.Valor.IsZero()) throw EImpBoleto("Valor do boleto não informado!");
    if (b.Instrucoes.Count() >= 8) throw EImpBoleto("Instruções não pode ter mais de 7 linhas");
}

std::string FatorVencimentoImpressao(rtl::TDateTime vencimento) {
    const rtl::TDateTime base = rtl::EncodeDate(1997, 10, 7);
    // The time of day is dropped before the comparison, so a due date on the base day passes at
    // any hour.
    if (rtl::DateOf(vencimento) < base)
        throw EImpBoleto("O vencimento do boleto deve ser superior à 7-Outubro-1997");
    return Pad(std::to_string(FatorVencimentoBoleto(vencimento)), 4);
}

namespace {
TFabricaClasseBanco FabricaDoBanco(const std::string& codigoBanco) {
    // The factory is copied out under the lock and called by GerarDados after the lock is
    // released. The padding lets "1" find "TImpBanco001", and an unknown code gives null.
    std::lock_guard<std::mutex> l(Trava());
    auto it = Registro().find("TImpBanco" + Pad(codigoBanco, 3));
    return it != Registro().end() ? it->second : nullptr;
}
}  // namespace

bool ModeloConheceBanco(const std::string& codigoBanco) { return FabricaDoBanco(rtl::Trim(codigoBanco)) != nullptr; }

void TImpBoleto::GerarDados() {
    // Old results go first. If a step below throws, the boleto holds no data from an earlier run
    // that could be printed by mistake.
    dados_ = TDadosGerados{};
    campoLivre_.clear();
    const std::string codigo = Pad(Cedente.CodigoBanco, 3);
    TFabricaClasseBanco f = FabricaDoBanco(Cedente.CodigoBanco);
    if (!f) throw EImpBoleto("Classe não definida para o banco \"" + Cedente.CodigoBanco + "\"");
    std::unique_ptr<TImpClasseBanco> banco = f();
    // The order matters: the defaults fill what the checks test, and the checks pad fields that
    // GetCampoLivre joins unpadded. These calls change the boleto itself, and the changes remain
    // even when a later step throws.
    banco->InicializaDadosPadroes(*this);
    banco->ChecarDadosIniciais(*this);
    const std::string livre = banco->GetCampoLivre(*this);
    // The last guard for all the bank classes. It catches fields typed with a wrong width, blanks,
    // letters and the empty text returned for an unsupported layout.
    if (livre.size() != 25 || !rtl::IsDigits(livre))
        throw EImpBoleto("Campo livre do código de barras inválido: " + livre);
    const std::string cents = std::to_string(CentavosCodigoBarras(Valor));
    // Bank 3, currency 1, a "0" holding the place of the check digit, due-date factor 4, amount 10
    // and free field 25 make 44. An amount of 123456 cents enters as 0000123456. The subtraction
    // is unsigned, so the cents must not exceed ten digits.
    std::string cb = codigo + Moeda + "0" + FatorVencimentoImpressao(Vencimento) + std::string(10 - cents.size(), '0') +
                     cents + livre;
    // Index 4 is the place held by "0" above. The digit depends on the other positions, so it has
    // to be computed after they are all filled.
    cb[4] = CalcularDVCodigoBarras(cb);
    TDadosGerados d;
    d.CodigoBarras = cb;
    // The free field is spread over three groups: its first 5 digits after bank and currency, then
    // 10 and 10, each group with its own check digit. The bar code's digit follows alone, and the
    // last 14 digits are the factor and the amount.
    d.LinhaDigitavel = Campo10(codigo + Moeda + livre.substr(0, 5)) + " " + Campo10(livre.substr(5, 10)) + " " +
                       Campo10(livre.substr(15, 10)) + " " + cb.substr(4, 1) + " " + cb.substr(5, 14);
    d.AgenciaCodigoCedente = banco->FormataAgencCodigoCedente(*this);
    // A number already stored for the title wins over the computed one.
    d.NumeroBancario = NumeroDoBanco.empty() ? banco->GetNumeroBancario(*this) : NumeroDoBanco;
    d.NomeBanco = banco->GetNomeBanco();
    d.CodigoBancoComDigito = banco->GetCodigoBancoComDigito();
    d.CarteiraImpressa = banco->GetCarteira(*this);
    campoLivre_ = livre;
    // Stored after the last call that builds a value, so an exception in one of them cannot leave
    // a half-filled result.
    dados_ = std::move(d);
}

void TImpBoleto::GerarDadosDoLayout(boleto::TREZoTitulo& titulo) {
    dados_ = TDadosGerados{};
    campoLivre_.clear();
    boleto::TREZoBanco& banco = titulo.REZoBoleto()->Banco;
    if (Especie.empty()) Especie = "R$";
    if (Aceite.empty()) Aceite = "N";
    // The bank's guidance is taken only when the caller has given none, so text set on the boleto
    // is kept.
    if (OrientacoesBanco.Count() == 0) OrientacoesBanco = banco.OrientacoesBanco();
    // The common checks of every bank, then the factor's.
    struct TComum : TImpClasseBanco {
        // Empty bodies that let the struct be instantiated. The one method used from it is the
        // inherited ChecarDadosIniciais.
        std::string GetCampoLivre(TImpBoleto&) override { return {}; }
        std::string GetCodigoBanco() override { return {}; }
        std::string GetCodigoBancoComDigito() override { return {}; }
        std::string FormataAgencCodigoCedente(TImpBoleto&) override { return {}; }
        std::string GetDigitoNossoNum(TImpBoleto&) override { return {}; }
        std::string GetNumeroBancario(TImpBoleto&) override { return {}; }
        std::string GetNomeBanco() override { return {}; }
        std::string GetCarteira(TImpBoleto&) override { return {}; }
        void InicializaDadosPadroes(TImpBoleto&) override {}
    } comum;
    comum.ChecarDadosIniciais(*this);
    // Called for its exception on a due date before the base day; the returned factor is not
    // needed, since the layout builds its own bar code.
    FatorVencimentoImpressao(Vencimento);
    const std::string cb = banco.MontarCodigoBarras(titulo);
    // Padded to three digits because it is compared with the first three of the bar code and
    // printed with the bank's digit: 33 becomes "033".
    const std::string numero = Pad(std::to_string(banco.Numero()), 3);
    // A layout that lacks what its bar code needs would hand out a boleto
    // no bank reads: refused like the model's own checks.
    if (cb.size() != 44 || !rtl::IsDigits(cb) || cb.substr(0, 3) != numero || cb[4] != CalcularDVCodigoBarras(cb))
        throw EImpBoleto(rtl::Format("Código de barras do boleto inválido para o banco %s - %s: %s",
                                     {numero, banco.Nome(), cb}));
    TDadosGerados d;
    d.CodigoBarras = cb;
    d.LinhaDigitavel = banco.MontarLinhaDigitavel(cb, titulo);
    d.AgenciaCodigoCedente = banco.MontarCampoCodigoCedente(titulo);
    d.NumeroBancario = NumeroDoBanco.empty() ? banco.MontarCampoNossoNumero(titulo) : NumeroDoBanco;
    d.NomeBanco = banco.Nome();
    // A digit of 10 prints as "X", which keeps the form of one character after the dash, as in
    // "748-X".
    d.CodigoBancoComDigito = numero + "-" + (banco.Digito() == 10 ? std::string("X") : std::to_string(banco.Digito()));
    d.CarteiraImpressa = banco.MontarCampoCarteira(titulo);
    // The first 19 positions are bank 3, currency 1, check digit 1, factor 4 and amount 10. The 25
    // after them are the free field, which GerarDados stores in the same place.
    campoLivre_ = cb.substr(19);
    dados_ = std::move(d);
}

}  // namespace quarv::impboleto
