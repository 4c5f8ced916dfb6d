#include "payments/boleto/banks/REZoBancoCora.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

[[noreturn]] void NaoImplementadoCora(const char* operacao) {
    throw EREZoBoletoCoraException(std::string("ESSE METODO TREZoBancoCora ") + operacao +
                                   " NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
}

}  // namespace

TREZoBancoCora::TREZoBancoCora(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 403;
    Digito = 9;
    Nome = "CORA";
    TamanhoMaximoNossoNum = 10;
    TamanhoCarteira = 2;
}

// The first 8 digits of the beneficiary's CNPJ/CPF and the nosso número.
std::string TREZoBancoCora::MontarCampoNossoNumero(TREZoTitulo& t) {
    return rtl::SomenteNumeros(Cedente().GetCNPJCPF()).substr(0, 8) + t.GetNossoNumero();
}

std::string TREZoBancoCora::MontarCampoCodigoCedente(TREZoTitulo&) { return Cedente().GetAgencia(); }

// Bank, currency, factor, amount, then "00000", the printed nosso número and
// the carteira; a free field of other than 25 digits refuses the title.
std::string TREZoBancoCora::MontarCodigoBarras(TREZoTitulo& t) {
    const std::string livre = CampoLivreConferido("00000" + MontarCampoNossoNumero(t) + t.GetCarteira(), t);
    const std::string c = ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                          ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre;
    return c.substr(0, 4) + CalcularDigitoCodigoBarras(c) + c.substr(4);
}

void TREZoBancoCora::GerarRegistroHeader400(int, TListaRegistros&) { NaoImplementadoCora("Remessa 400"); }
std::string TREZoBancoCora::GerarRegistroHeader240(int) { NaoImplementadoCora("Remessa 240"); }
void TREZoBancoCora::LerRetorno400(const TLinhasRetorno&) { NaoImplementadoCora("Retorno 400"); }
void TREZoBancoCora::LerRetorno240(const TLinhasRetorno&) { NaoImplementadoCora("Retorno 240"); }

}  // namespace quarv::boleto
