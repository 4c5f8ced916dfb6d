#include "payments/boleto/banks/ContaCobranca.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/RelogioBoleto.h"
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "registers/BancosCobranca.h"

namespace quarv::boleto {

namespace {

std::string Digitos(const std::string& s) { return rtl::SomenteNumeros(s); }

// The entry of the banks' list the account's wallet is written and read by:
// the remittance's format, else the first the wallet has.
const TFormatoCobranca* EntradaDaConta(const TContaCobranca& c) {
    const int cnab = c.Cnab ? c.Cnab : CnabAutomatico(c.Banco, c.Padrao, c.Carteira);
    return cnab ? FormatoCobranca(c.Banco, cnab, c.Padrao, c.Carteira) : nullptr;
}

}  // namespace

TREZoTipoCobranca TipoCobrancaDaConta(const TContaCobranca& c) {
    if (const TFormatoCobranca* f = EntradaDaConta(c); f && f->Tipo != 0) return static_cast<TREZoTipoCobranca>(f->Tipo);
    if (c.Banco == 2) return cobBancoDoNordeste;
    try {
        return TREZoBoleto().GetTipoCobranca(c.Banco, c.Carteira);
    } catch (const rtl::Exception&) {
        return cobNenhum;
    }
}

bool PrepararConta(TREZoBoleto& b, const TContaCobranca& c) {
    const TREZoTipoCobranca tipo = TipoCobrancaDaConta(c);
    if (tipo == cobNenhum) return false;
    b.Banco.SetTipoCobranca(tipo);
    if (c.Banco == 756 && c.Padrao != 0) b.Banco.SetLayoutVersaoArquivo(810);
    TREZoCedente& ced = b.Cedente;
    if (c.Banco == 748) {
        // Sicredi's cooperative and posto, typed as one number.
        const std::string ag = Digitos(c.Agencia);
        ced.SetAgencia(ag.substr(0, 4));
        ced.AgenciaDigito = ag.size() > 4 ? ag.substr(4, 2) : "";
    } else {
        ced.SetAgencia(c.Agencia);
        ced.AgenciaDigito = c.AgenciaDigito;
    }
    // An agency digit is asked of the account only where its bank's files
    // or boleto carry one.
    ced.DigitoAgenciaDispensado = ced.AgenciaDigito.empty() && !EscreveDigitoDaAgencia(c);
    ced.SetConta(c.Conta);
    ced.ContaDigito = c.ContaDigito;
    ced.DigitoVerificadorAgenciaConta = c.AgenciaContaDigito;
    ced.CodigoCedente = c.Banco == 756 ? c.CodigoCedente + c.CodigoCedenteDigito : c.CodigoCedente;
    // Santander's layout, under any of its numbers.
    if (b.Banco.Numero() == 33) {
        ced.CaracTitulo = tcVinculada;
        const std::string cod = Digitos(c.CodigoCedente);
        ced.CodigoTransmissao = c.Agencia + std::string(cod.size() < 11 ? 11 - cod.size() : 0, '0') + cod;
    }
    ced.Convenio = c.Convenio;
    // The collection contract some layouts call the operation (Pine's,
    // Fibra's, ABC's ... part of the bar code) is the wallet's agreement.
    ced.Operacao = c.Convenio;
    // The layouts whose bar code or files carry the collection's modality
    // take the account's wallet for it (Santander's 101, BRB's 1 or 2,
    // Citibank's kind of wallet in segment P).
    if (tipo == cobSantander || tipo == cobBancoSofisaSantander || tipo == cobBRB || tipo == cobCitiBank)
        ced.Modalidade = rtl::Trim(c.Carteira);
    ced.TipoCarteira = tctRegistrada;
    if (c.Banco == 1) ced.Modalidade = c.Padrao == 1 ? "019" : c.Padrao == 2 ? "027" : c.Padrao == 3 ? "035" : "";
    if (c.Banco == 756)
        ced.Modalidade = c.Carteira.size() >= 2 ? c.Carteira.substr(c.Carteira.size() - 2) : c.Carteira;
    if (c.Banco == 3 && c.Carteira == "001") b.Banco.SetTamanhoMaximoNossoNum(20);
    return true;
}

std::string IdentificadorFaltando(const TREZoBoleto& b) {
    if (dynamic_cast<const TREZoBancoBradesco*>(&b.Banco.Layout()) && rtl::Trim(b.Cedente.Convenio).empty())
        return "Convênio (código da empresa)";
    return {};
}

std::string IdentificadorFaltando(const TContaCobranca& c) {
    RegistrarLayoutsBoleto();
    TREZoBoleto b;
    return PrepararConta(b, c) ? IdentificadorFaltando(b) : std::string();
}

void PrepararTitulo(TREZoTitulo& t, const TContaCobranca& c, const std::string& nossoNumero) {
    t.SetCarteira(CarteiraParaOBanco(c.Banco, c.Carteira));
    t.SetNossoNumero(nossoNumero);
}

std::string CarteiraParaOBanco(int Banco, const std::string& Registrada) {
    if (Banco != 104) return Registrada;
    std::string c = rtl::UpperCase(rtl::Trim(Registrada));
    if (rtl::IsDigits(c) && !c.empty()) {
        const size_t i = c.find_first_not_of('0');
        c = i == std::string::npos ? "0" : c.substr(i);
    }
    return c == "1" || c == "RG" ? "RG" : "SR";
}

void PreencherContaImpressao(impboleto::TImpBoleto& b, const TContaCobranca& c) {
    auto primeiro = [](const std::string& v) {
        const std::string t = rtl::Trim(v);
        return t.empty() ? '\0' : t[0];
    };
    impboleto::TCedente& ced = b.Cedente;
    ced.CodigoBanco = rtl::Format("%.3d", {c.Banco});
    ced.Agencia = c.Agencia;
    ced.DigitoAgencia = primeiro(c.AgenciaDigito);
    ced.ContaCorrente = c.Conta;
    ced.DigitoContaCorrente = primeiro(c.ContaDigito);
    ced.CodigoCedente = c.CodigoCedente;
    ced.DigitoCodigoCedente = primeiro(c.CodigoCedenteDigito);
    ced.Convenio = c.Convenio;
    ced.Banco104.PadraoCobranca = static_cast<impboleto::TPadraoCobrancaCEF>(std::clamp(c.Padrao, 0, 2));
    ced.Banco097.VersaoLayout = c.Padrao;
    ced.Banco756.CalcularDigitoNossoNumero = c.Padrao != 1;
    b.Carteira = c.Carteira;
    if (c.Banco == 1 && c.Padrao >= 1 && c.Padrao <= 3)
        b.Variacao = c.Padrao == 1 ? "019" : c.Padrao == 2 ? "027" : "035";
    b.NossoNumero = NossoNumeroDoBanco(c.Banco, c.Convenio, b.NossoNumero);
}

bool BancoNumeraOsTitulos(const TContaCobranca& c) {
    RegistrarLayoutsBoleto();
    TREZoBoleto motor;
    return PrepararConta(motor, c) && motor.Banco.NumeraOsTitulos(CarteiraParaOBanco(c.Banco, c.Carteira));
}

std::string NumeroDoBanco(const TContaCobranca& c, const std::string& nossoNumero, rtl::TDateTime documento,
                          rtl::TDateTime processamento, rtl::TDateTime vencimento, rtl::Currency valor) {
    RegistrarLayoutsBoleto();
    TREZoBoleto motor;
    if (!PrepararConta(motor, c)) {
        // A bank only the print model knows: its number as the model
        // prints it.
        impboleto::RegistrarBancosImpressao();
        impboleto::TImpBoleto b;
        b.NossoNumero = nossoNumero;
        PreencherContaImpressao(b, c);
        if (!impboleto::ModeloConheceBanco(b.Cedente.CodigoBanco)) return {};
        b.Cedente.Nome = "BENEFICIARIO";
        b.Cedente.Cnpj = "11222333000181";
        b.DataDocumento = documento;
        b.DataProcessamento = processamento;
        b.Vencimento = vencimento;
        b.Valor = valor;
        b.Documento = "1";
        b.GerarDados();
        return b.DadosGerados().NumeroBancario;
    }
    TREZoTitulo& t = motor.AdicionarTitulo();
    t.SetVencimento(vencimento);
    t.DataDocumento = documento;
    t.DataProcessamento = processamento;
    t.SetValorDocumento(valor);
    PrepararTitulo(t, c, nossoNumero);
    return motor.Banco.MontarCampoNossoNumero(t);
}

std::string NossoNumeroDoBanco(int Banco, const std::string& Convenio, const std::string& NossoNumero) {
    // HSBC's number is the client code the bank gave (the wallet's
    // agreement) and the wallet's five-digit sequence, as its layout
    // composes it.
    const std::string nn = Digitos(NossoNumero);
    if (Banco == 399 && !rtl::Trim(Convenio).empty() && !nn.empty() && nn.size() <= 5)
        return rtl::Format("%.5d", {rtl::StrToIntDef(Digitos(Convenio), 0)}) + std::string(5 - nn.size(), '0') + nn;
    return NossoNumero;
}

void GerarImpressao(impboleto::TImpBoleto& b, const TContaCobranca& c) {
    impboleto::RegistrarBancosImpressao();
    // A wallet on another bank's scheme (a variant of the list) is printed
    // as that scheme's layout composes it, whatever the print model knows of
    // the account's bank.
    const TFormatoCobranca* f = EntradaDaConta(c);
    if (impboleto::ModeloConheceBanco(b.Cedente.CodigoBanco) && !(f && f->Tipo != 0)) {
        b.GerarDados();
        return;
    }
    RegistrarLayoutsBoleto();
    TREZoBoleto motor;
    if (!PrepararConta(motor, c))
        throw impboleto::EImpBoleto("Classe não definida para o banco \"" + b.Cedente.CodigoBanco + "\"");
    TREZoCedente& ced = motor.Cedente;
    ced.Nome = b.Cedente.Nome;
    const std::string documento = Digitos(b.Cedente.Cnpj);
    ced.SetTipoInscricao(documento.size() == 11 ? pFisica : pJuridica);
    ced.SetCNPJCPF(b.Cedente.Cnpj);
    TREZoTitulo& t = motor.AdicionarTitulo();
    t.SetVencimento(b.Vencimento);
    t.DataDocumento = b.DataDocumento;
    t.DataProcessamento = b.DataProcessamento;
    t.NumeroDocumento = b.Documento;
    t.EspecieDoc = b.EspecieDoc;
    t.Aceite = b.Aceite == "S" ? 0 : 1;
    t.SetValorDocumento(b.Valor);
    t.ValorDesconto = b.ValorDesconto;
    if (b.ValorDesconto > rtl::Currency()) t.DataDesconto = b.DataDesconto;
    if (!b.NossoNumero.empty()) PrepararTitulo(t, c, b.NossoNumero);
    if (b.LocalPagamento.empty()) b.LocalPagamento = motor.Banco.GetLocalPagamento();
    b.GerarDadosDoLayout(t);
}

namespace {

// A boleto of the account's wallet under the number given, of a beneficiary
// and a day the layouts take as any other, made as the print makes it: the
// print's or the layout's refusal, empty when it can be made.
std::string BoletoDaConta(const TContaCobranca& c, const std::string& nossoNumero, impboleto::TImpBoleto& b) {
    b.NossoNumero = nossoNumero.empty() ? std::string("1") : nossoNumero;
    PreencherContaImpressao(b, c);
    b.Cedente.Nome = "BENEFICIARIO";
    b.Cedente.Cnpj = "11222333000181";
    b.Vencimento = rtl::EncodeDate(2030, 1, 2);
    b.DataDocumento = b.DataProcessamento = rtl::EncodeDate(2029, 12, 2);
    b.Valor = rtl::Currency(1);
    b.Documento = "1";
    try {
        GerarImpressao(b, c);
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return {};
}

// The bar code of a boleto of the account's wallet (empty where none can be made).
std::string CodigoDeBarrasDaConta(const TContaCobranca& c) {
    impboleto::TImpBoleto b;
    return BoletoDaConta(c, "1", b).empty() ? b.DadosGerados().CodigoBarras : std::string();
}

// Whether the boleto's bar code rests on the account's field: two values of
// it (of the lengths banks give, each a layout may take alone) give two bar
// codes.
bool CodigoDeBarrasLeva(const TContaCobranca& c, std::string TContaCobranca::*campo,
                        std::initializer_list<std::pair<const char*, const char*>> valores) {
    for (const auto& [um, outro] : valores) {
        TContaCobranca a = c, b = c;
        a.*campo = um;
        b.*campo = outro;
        const std::string deUm = CodigoDeBarrasDaConta(a), deOutro = CodigoDeBarrasDaConta(b);
        if (!deUm.empty() && !deOutro.empty() && deUm != deOutro) return true;
    }
    return false;
}

}  // namespace

std::string RecusaDoConvenio(const TContaCobranca& c) {
    if (!rtl::Trim(c.Convenio).empty()) return {};
    // The boleto's number or bar code rests on the wallet's agreement where
    // two agreements give two bar codes: without one the client would pay a
    // title the bank never registered.
    if (CodigoDeBarrasLeva(c, &TContaCobranca::Convenio,
                           {{"1234567", "7654321"}, {"123456", "654321"}, {"12345", "54321"}}))
        return "Informe o convênio da carteira: o nosso número e o código de barras do boleto do banco o levam.";
    return {};
}

std::string RecusaDaImpressao(const TContaCobranca& c, const std::string& nossoNumero) {
    impboleto::TImpBoleto b;
    return BoletoDaConta(c, nossoNumero, b);
}

namespace {

// The account's one-title remittance as the layout writes it in the format
// (a beneficiary and a payer given in full, on a day the layouts take as
// any other); false where the layout does not write the wallet's files.
bool RemessaDeUmTitulo(const TContaCobranca& conta, int cnab, std::string& arquivo) {
    TContaCobranca c = conta;
    c.Cnab = cnab;
    TREZoBoleto b;
    if (!PrepararConta(b, c)) return false;
    b.LayoutRemessa = cnab == 240 ? c240 : c400;
    TREZoCedente& ced = b.Cedente;
    ced.Nome = "BENEFICIARIO";
    ced.SetTipoInscricao(pJuridica);
    ced.SetCNPJCPF("11222333000181");
    ced.Logradouro = "RUA A";
    ced.NumeroRes = "1";
    ced.Bairro = "CENTRO";
    ced.Cidade = "PORTO ALEGRE";
    ced.UF = "RS";
    ced.CEP = "90000100";
    TREZoTitulo& t = b.AdicionarTitulo();
    t.SetVencimento(rtl::EncodeDate(2030, 1, 2));
    t.DataDocumento = t.DataProcessamento = rtl::EncodeDate(2029, 12, 3);
    t.NumeroDocumento = t.SeuNumero = "1";
    t.EspecieDoc = "DM";
    t.Aceite = 1;
    PrepararTitulo(t, c, "1");
    t.SetValorDocumento(rtl::Currency(1));
    const std::string& aceitos = b.Banco.CodigosMoraAceitos();
    if (aceitos.find('0') != std::string::npos) t.SetCodigoMora("0");
    else if (aceitos.find('3') != std::string::npos) t.SetCodigoMora("3");
    t.CodigoMoraJuros = 2;
    t.DataBaixa = t.GetVencimento();
    TREZoSacado& s = t.Sacado();
    s.Pessoa = pFisica;
    s.NomeSacado = "PAGADOR";
    s.CNPJCPF = "11144477735";
    s.Logradouro = "RUA B";
    s.Numero = "2";
    s.Bairro = "CENTRO";
    s.Cidade = "PORTO ALEGRE";
    s.UF = "RS";
    s.CEP = "90000100";
    rtl::TMemoryStream m;
    b.GerarRemessaStream(1, m);
    arquivo.assign(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
    return true;
}

// Whether the layout writes what tells the two accounts apart into the
// file: the one's file written before and after the other's both differ
// from it (a file that differs from both for the second it was written in
// does not; an account the layout refuses tells nothing).
bool RemessasDiferem(const TContaCobranca& um, const TContaCobranca& outro, int cnab) {
    std::string antes, deOutro, depois;
    try {
        return RemessaDeUmTitulo(um, cnab, antes) && RemessaDeUmTitulo(outro, cnab, deOutro) &&
               RemessaDeUmTitulo(um, cnab, depois) && deOutro != antes && deOutro != depois;
    } catch (const rtl::Exception&) {
        return false;
    }
}

// Whether the layout writes the field into the file: the files of two
// values of it differ.
bool LeiauteEscreve(const TContaCobranca& conta, int cnab, std::string TContaCobranca::*campo, const char* um,
                    const char* outro) {
    TContaCobranca a = conta, b = conta;
    a.*campo = um;
    b.*campo = outro;
    return RemessasDiferem(a, b, cnab);
}

}  // namespace

// Whether the account's layout writes the agency digit: its remittance in a
// format the banks' list offers the wallet in, or its printed boleto, differ
// for two digits (a layout that refuses both tells nothing). Asked once for
// each account's fields but the digit.
bool EscreveDigitoDaAgencia(const TContaCobranca& conta) {
    static std::mutex trava;
    static std::map<std::string, bool> respostas;
    const std::string chave = rtl::Format("%d|%s|%s|%s|%s|%s|%s|%s|%s|%d|%d",
                                          {conta.Banco, conta.Agencia, conta.Conta, conta.ContaDigito,
                                           conta.AgenciaContaDigito, conta.CodigoCedente, conta.CodigoCedenteDigito,
                                           conta.Carteira, conta.Convenio, conta.Padrao, conta.Cnab});
    {
        const std::lock_guard<std::mutex> l(trava);
        if (const auto r = respostas.find(chave); r != respostas.end()) return r->second;
    }
    // (a day the layouts take as any other: a weekday of a year to come)
    const TRelogioBoleto relogio(rtl::EncodeDate(2029, 12, 3) + 0.5);
    // (Sicredi's posto, the digit of its cooperative, is typed with it)
    auto comDigito = [&](const char* d) {
        TContaCobranca c = conta;
        if (c.Banco == 748) c.Agencia = Digitos(c.Agencia).substr(0, 4) + "0" + d;
        else c.AgenciaDigito = d;
        return c;
    };
    const TContaCobranca um = comDigito("1"), outro = comDigito("2");
    bool escreve = false;
    for (const int cnab : {240, 400}) {
        const TFormatoCobranca* f = FormatoCobranca(conta.Banco, cnab, conta.Padrao, conta.Carteira);
        if (escreve || !f || f->SoRetorno) continue;
        // (a format the legacy unit writes is taken to carry it, as HSBC's
        // CNAB 240 does at 058: the engine cannot write it to tell)
        if (EscritorDoPadrao(*f, conta.Padrao) != TPacoteCobranca::Motor) {
            escreve = true;
            continue;
        }
        escreve = RemessasDiferem(um, outro, cnab);
    }
    if (!escreve) {
        impboleto::TImpBoleto a, b;
        const bool feitos = BoletoDaConta(um, "1", a).empty() && BoletoDaConta(outro, "1", b).empty();
        const impboleto::TDadosGerados &da = a.DadosGerados(), &db = b.DadosGerados();
        escreve = feitos && (da.AgenciaCodigoCedente != db.AgenciaCodigoCedente || da.CodigoBarras != db.CodigoBarras ||
                             da.NumeroBancario != db.NumeroBancario || da.CarteiraImpressa != db.CarteiraImpressa);
    }
    const std::lock_guard<std::mutex> l(trava);
    respostas[chave] = escreve;
    return escreve;
}


std::string RecusaDaRemessa(const TContaCobranca& conta) {
    RegistrarLayoutsBoleto();
    if (const std::string convenio = RecusaDoConvenio(conta); !convenio.empty()) return convenio;
    // (a day the layouts take as any other: a weekday of a year to come)
    const TRelogioBoleto relogio(rtl::EncodeDate(2029, 12, 3) + 0.5);
    for (const int cnab : {240, 400}) {
        const TFormatoCobranca* f = FormatoCobranca(conta.Banco, cnab, conta.Padrao, conta.Carteira);
        if (!f || f->SoRetorno || EscritorDoPadrao(*f, conta.Padrao) != TPacoteCobranca::Motor) continue;
        std::string arquivo;
        try {
            if (!RemessaDeUmTitulo(conta, cnab, arquivo)) continue;
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        // A beneficiary code longer than the layout writes is cut in the
        // file: one of its ends makes no difference where the other does.
        const std::string codigo = rtl::Trim(conta.CodigoCedente);
        if (codigo.size() > 1 && rtl::IsDigits(codigo)) {
            auto trocar = [&](size_t i) {
                std::string v = codigo;
                v[i] = v[i] == '1' ? '2' : '1';
                return v;
            };
            const size_t significativo = std::min(codigo.find_first_not_of('0'), codigo.size() - 1);
            const std::string primeiro = trocar(significativo), ultimo = trocar(codigo.size() - 1);
            const bool comOPrimeiro =
                LeiauteEscreve(conta, cnab, &TContaCobranca::CodigoCedente, codigo.c_str(), primeiro.c_str());
            const bool comOUltimo =
                LeiauteEscreve(conta, cnab, &TContaCobranca::CodigoCedente, codigo.c_str(), ultimo.c_str());
            if (comOPrimeiro != comOUltimo)
                return rtl::Format("O código do beneficiário %s tem mais dígitos do que o leiaute CNAB %d do banco "
                                   "escreve no arquivo: informe-o como o banco o imprime.",
                                   {codigo, cnab});
        }
    }
    return {};
}

std::string RecusaDoCodigoDoBeneficiario(const TContaCobranca& conta) {
    if (!rtl::Trim(conta.CodigoCedente).empty()) return {};
    RegistrarLayoutsBoleto();
    if (CodigoDeBarrasLeva(conta, &TContaCobranca::CodigoCedente,
                           {{"123456789012", "210987654321"}, {"1234567", "7654321"}, {"12345", "54321"}}))
        return "Informe o código do beneficiário da conta: o código de barras do boleto do banco o leva.";
    return {};
}

}  // namespace quarv::boleto
