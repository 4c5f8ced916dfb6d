#include "payments/boleto/banks/REZoBancoBanestes.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

const char* const kSemArquivosBanestes = "Os arquivos de remessa e retorno do Banestes não estão disponíveis.";

// The bank's nosso número has 8 digits; a longer one (a web return's, say)
// is refused rather than cut.
std::string NossoNumeroOito(TREZoTitulo& t) { return NumeroEm(rtl::SomenteNumeros(t.GetNossoNumero()), 8); }

}  // namespace

TREZoBancoBanestes::TREZoBancoBanestes(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 21;
    Digito = 3;
    Nome = "Banestes";
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 3;
    TamanhoConta = 11;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 40;
    CodigosMoraAceitos = "01239";
}

void TREZoBancoBanestes::ValidarDigitoAgencia() {}
void TREZoBancoBanestes::ValidarDigitoConta() {}

// Modulo 11 with weights 2 to 13 over the nosso número, then over the nosso
// número and the first digit.
std::string TREZoBancoBanestes::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const std::string nn = NossoNumeroOito(t);
    auto digito = [this](const std::string& documento) {
        CalcDigito.Reset();
        CalcDigito.MultiplicadorFinal = 13;
        CalcDigito.Documento = documento;
        CalcDigito.Calcular();
        return std::to_string(CalcDigito.DigitoFinal());
    };
    const std::string d1 = digito(nn);
    return d1 + digito(nn + d1);
}

// The key is the nosso número (8), the account (11), the modality (1, "4"
// when empty) and "021": any other length is refused, never read past.
std::string TREZoBancoBanestes::MontarChaveCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string modalidade = c.Modalidade.empty() ? "4" : c.Modalidade;
    const std::string chave = NossoNumeroOito(t) + rtl::Copy(rtl::Trim(c.GetConta()), 1, 11) + modalidade + "021";
    if (chave.size() != 23 || !rtl::IsDigits(chave))
        throw EREZoBoleto("Chave do código de barras do Banestes deve ter 23 dígitos (" + chave + ")");
    static const char kPesos1[] = "21212121212121212121212";
    static const char kPesos2[] = "765432765432765432765432";
    int soma = 0;
    for (size_t i = 0; i < 23; ++i) {
        const int p = (chave[i] - '0') * (kPesos1[i] - '0');
        soma += p > 9 ? p - 9 : p;
    }
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
    auto resto = [&](int primeiro) {
        const std::string base = chave + std::to_string(primeiro);
        int s = 0;
        for (size_t i = 0; i < 24; ++i) s += (base[i] - '0') * (kPesos2[i] - '0');
        return s % 11;
    };
    // A remainder of 1 raises the first digit (9 to 0) and the digit is taken
    // again, as long as it comes out as 1 (a remainder of 1 or 10).
    int r = resto(d1);
    int d2 = r == 0 ? 0 : 11 - r;
    if (r == 1) {
        do {
            d1 = (d1 + 1) % 10;
            r = resto(d1);
            d2 = r == 0 ? 0 : r == 1 ? 1 : 11 - r;
        } while (d2 == 1);
    }
    return chave + std::to_string(d1) + std::to_string(d2);
}

std::string TREZoBancoBanestes::MontarCodigoBarras(TREZoTitulo& t) {
    CampoLivreCalculado = MontarChaveCampoLivre(t);
    return InserirDigitoCodigoBarras("0219" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + CampoLivreCalculado);
}

std::string TREZoBancoBanestes::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoBanestes::MontarCampoCodigoCedente(TREZoTitulo&) {
    return Cedente().GetAgencia() + "/" + Cedente().GetConta();
}

void TREZoBancoBanestes::GerarRegistroHeader400(int, TListaRegistros&) { throw EREZoBoleto(kSemArquivosBanestes); }
std::string TREZoBancoBanestes::GerarRegistroHeader240(int) { throw EREZoBoleto(kSemArquivosBanestes); }
void TREZoBancoBanestes::LerRetorno400(const TLinhasRetorno&) { throw EREZoBoleto(kSemArquivosBanestes); }
void TREZoBancoBanestes::LerRetorno240(const TLinhasRetorno&) { throw EREZoBoleto(kSemArquivosBanestes); }

}  // namespace quarv::boleto
