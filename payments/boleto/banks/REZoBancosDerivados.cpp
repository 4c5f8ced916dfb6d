/*
 * Adapts four banks to the layouts of Itaú, Bradesco and Banco do Brasil: the constructors set the
 * bank's identity and sizes, and overrides replace just the parts that differ, leaving the rest to
 * the base class. Sofisa departs furthest, with its own code tables and CNAB 400 records. Its
 * records are appended to one shared list whose length gives the sequence numbers, so the header
 * must go in first. On return, Sofisa checks the file and then lets Itaú's reader do the work
 * under another bank number.
 */
#include "payments/boleto/banks/REZoBancosDerivados.h"

#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Sofisa's return codes: the kind and the text.
const TOcorrenciaBanco kRetornoSofisa[] = {
    {1, 322, "01-Confirma Entrada Título na CIP"},
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {5, 161, "05-Campo Livre Alterado"},
    {6, 205, "06-Liquidação Normal"},
    {8, 207, "08-Liquidação em Cartório"},
    {9, 113, "09-Baixa Automática"},
    {10, 125, "10-Baixa por ter sido liquidado"},
    {12, 92, "12-Confirma Abatimento"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 126, "15-Baixa Rejeitada"},
    {16, 202, "16-Instrução Rejeitada"},
    {19, 241, "19-Confirma Recebimento de Ordem de Protesto"},
    {20, 242, "20-Confirma Recebimento de Ordem de Sustação"},
    {22, 161, "22-Seu número alterado"},
    {23, 186, "23-Título enviado para cartório"},
    {24, 240, "24-Confirma recebimento de ordem de não protestar"},
    {28, 173, "28-Débito de Tarifas/Custas – Correspondentes"},
    {40, 259, "40-Tarifa de Entrada (debitada na Liquidação)"},
    {43, 124, "43-Baixado por ter sido protestado"},
    {96, 169, "96-Tarifa Sobre Instruções – Mês anterior"},
    {97, 266, "97-Tarifa Sobre Baixas – Mês Anterior"},
    {98, 275, "98-Tarifa Sobre Entradas – Mês Anterior"},
    {99, 172, "99-Tarifa Sobre Instruções de Protesto/Sustação – Mês Anterior"},
};

const TTipoCodigo kRemessaSofisa[] = {{1, "02"}, {3, "04"}, {4, "05"}, {7, "06"}, {9, "09"}, {12, "18"}, {26, "10"}};

// A species not listed here is written as the title has it, so a title may already carry the code.
// The lookup runs on after a match, so no row may give a code that a later row has as its species.
const struct {
    const char *especie, *codigo;
} kEspeciesSofisa[] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"},
                       {"RC", "05"}, {"AP", "08"}, {"DS", "12"}, {"99", "99"}};

// Whole days from the due date to a later date (0 otherwise), refused when
// they do not fit two digits.
int DiasAposVencimento(TREZoTitulo& t, rtl::TDateTime data, const char* oque) {
    // A date later on the due day itself passes this test and still gives 0, since whole days are
    // counted.
    if (!(data > 0 && data > t.GetVencimento())) return 0;
    const int dias = rtl::DaysBetween(t.GetVencimento(), data);
    if (!CabeNoCampo(dias, 2)) throw EREZoBoleto(MensagemDiasExcedidos(t.GetNossoNumero(), oque));
    return dias;
}

}  // namespace

// ---- Banco Sofisa on Itaú's scheme -------------------------------------------------------------

TREZoBancoSofisaItau::TREZoBancoSofisaItau(TREZoBanco* banco) : TREZoBancoItau(banco) {
    Nome = "BANCO SOFISA SA";
    // Numero stays as Itaú's constructor left it, so bar codes keep Itaú's number; 637 serves to
    // recognise return files.
    NumeroCorrespondente = 637;
}

TREZoTipoOcorrencia TREZoBancoSofisaItau::CodOcorrenciaToTipo(int codigo) {
    for (const auto& e : kRetornoSofisa)
        if (e.codigo == codigo) return e.tipo;
    return oc::toRetornoOutrasOcorrencias;
}

// Goes from the kind to Itaú's code and from that number to Sofisa's text: kind 205 gives "06",
// then 6, then "06-Liquidação Normal". The kinds in Sofisa's table play no part. A code that is
// not a number, or that Sofisa does not list, gives an empty text.
std::string TREZoBancoSofisaItau::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    int64_t codigo;
    if (!rtl::TryStrToInt64(TREZoBancoItau::TipoOcorrenciaToCod(tipo), codigo)) return {};
    for (const auto& e : kRetornoSofisa)
        if (e.codigo == codigo) return e.texto;
    return {};
}

std::string TREZoBancoSofisaItau::GerarRegistroHeader240(int) {
    throw rtl::Exception("Não permitido para o layout deste banco.");
}

// The widths add up to 400 columns, with 637 in columns 77 to 79. The remittance number is not
// written, and the sequence is fixed at 1 because this is the first record.
void TREZoBancoSofisaItau::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).X(Cedente().CodigoTransmissao, 20).X(Cedente().Nome, 30).L("637");
    r.X("BANCO SOFISA SA", 15).Data(HojeBoleto(), false).Brancos(294).L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoBancoSofisaItau::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    // Checked before anything is appended, as are the day limits below, so a title refused for
    // either leaves the list as it was.
    if (Inteiro(t.GetCarteira()) != 109)
        throw rtl::Exception("Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4).");
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const std::string movimento = CodigoDoTipo(kRemessaSofisa, t.OcorrenciaOriginal.Tipo, "01");
    std::string especie = rtl::Trim(t.EspecieDoc);
    for (const auto& e : kEspeciesSofisa)
        if (especie == e.especie) especie = e.codigo;
    // With a protest date, instruction "06" goes into the first free
    // instruction; the title keeps its own instructions.
    const int diasProtesto = DiasAposVencimento(t, t.GetDataProtesto(), "protesto");
    std::string i1 = rtl::Trim(t.Instrucao1), i2 = rtl::Trim(t.Instrucao2);
    // With i1 = "02" and i2 empty, the fields become 02 and 06. Once i1 is filled, i2 takes the
    // code whatever it held.
    if (diasProtesto > 0 && i1 != "06" && i2 != "06") (i1.empty() ? i1 : i2) = "06";
    const int diasMulta = DiasAposVencimento(t, t.DataMulta, "multa");
    // A fixed fine goes out in cents, a percentage with four decimals: 2% becomes 20000.
    const int64_t multa = EmCasas(t.PercentualMulta, t.MultaValorFixo ? 2 : 4);
    const std::string nn = ZT(t.GetNossoNumero(), 13);
    const std::string chave = t.ListaDadosNFe.empty() ? std::string(44, '0') : t.ListaDadosNFe[0].ChaveNFe;
    const rtl::TDateTime desconto = t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0;

    TRegistroCNAB r(444);
    r.L("1").L(c.GetTipoInscricao() == pJuridica ? "02" : "01").ZT(rtl::Trim(rtl::SomenteNumeros(c.GetCNPJCPF())), 14);
    // Keeps the last 13 characters. nn must have at least 13, or the unsigned subtraction wraps
    // round and substr throws.
    r.X(rtl::Trim(c.CodigoTransmissao), 20).X(t.SeuNumero, 25).Zeros(11).L(nn.substr(nn.size() - 13)).Brancos(3);
    r.L(t.PercentualMulta > 0 ? "2" : "0").Z(multa, 13).Z(diasMulta, 2);
    r.Brancos(2).L("4").L(movimento).X(t.NumeroDocumento, 10).Data(t.GetVencimento(), false);
    r.Valor(t.GetValorDocumento(), 13).L("341").L("00000").ZT(especie, 2, ' ').L("N").Data(t.DataDocumento, false);
    r.ZT(i1, 2).ZT(i2, 2).Z(CemVezes(t.ValorMoraJuros), 13);
    r.Data(desconto, false).Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40).X(s.Bairro, 12);
    r.X(rtl::SomenteNumeros(s.CEP), 8);
    r.X(s.Cidade, 15).X(s.UF, 2).X(s.NomeSacado, 30).Brancos(10).Z(diasProtesto, 2).L("0");
    // The sequence is the list's length plus one: 2 for the first title after the header. The 44
    // columns of the NFe key come after it, which makes this record 444 long.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6).X(chave, 44);
    linhas.push_back(MaiusculasLatin1(r.Texto()));

    if (t.Mensagem().Count() == 0) return;
    TRegistroCNAB m(400);
    m.L("2").L("0");
    // Five slots of 69 columns, blank where there is no message; a sixth message is not written. 2
    // + 345 + 47 + 6 gives 400. The title must already be in the list for the number that follows.
    for (int i = 0; i < 5; ++i) m.X(i < t.Mensagem().Count() ? t.Mensagem()[i] : std::string(), 69);
    m.Brancos(47).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(m.Texto()));
}

void TREZoBancoSofisaItau::LerRetorno400(const TLinhasRetorno& linhas) {
    // Puts Numero back on every way out, exceptions included; otherwise a refused file would leave
    // the layout with 637 for the calls that follow.
    struct Restaurar {
        TREZoBancoClass& l;
        int numero;
        ~Restaurar() { l.Numero = numero; }
    } restaurar{*this, Numero};
    Numero = NumeroCorrespondente;
    const std::string_view h = linhas[0];
    int64_t banco;
    if (!rtl::TryStrToInt64(Sub(h, 77, 79), banco) || banco != NumeroCorrespondente)
        throw rtl::Exception(Boleto().NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    // Columns 18 to 37 are where the remittance detail writes CodigoTransmissao. With nothing
    // after the header the present code is kept.
    if (linhas.size() > 1) Cedente().CodigoCedente = rtl::Trim(Sub(linhas[1], 18, 37));
    TREZoBancoItau::LerRetorno400(linhas);
}

// ---- QI SCD and UY3 on Bradesco's layout ---------------------------------------------------------

TREZoBancoQITechSCD::TREZoBancoQITechSCD(TREZoBanco* banco) : TREZoBancoBradesco(banco) {
    Numero = 329;
    Digito = 2;
    Nome = "QI SCD";
    TamanhoMaximoNossoNum = 11;
}

std::string TREZoBancoQITechSCD::GetLocalPagamento() { return "Pagável preferencialmente na QI SCD"; }

std::string TREZoBancoQITechSCD::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    std::string texto = TREZoBancoBradesco::CodMotivoToDescricao(tipo, motivo);
    // The longer name goes first; otherwise "Bradesco Expresso" would end up as "QI Tech
    // Expresso".
    for (const char* nome : {"Bradesco Expresso", "Bradesco"}) {
        const std::string n = rtl::UpperCase(nome);
        // Searches an uppercase copy but replaces in the text itself, so positions must agree in
        // both. The copy is made again after each replacement because the length changes; 7 is the
        // length of "QI Tech".
        for (size_t p = rtl::UpperCase(texto).find(n); p != std::string::npos; p = rtl::UpperCase(texto).find(n, p + 7))
            texto.replace(p, n.size(), "QI Tech");
    }
    return texto;
}

TREZoBancoUY3::TREZoBancoUY3(TREZoBanco* banco) : TREZoBancoBradesco(banco) {
    Numero = 457;
    Digito = 2;
    Nome = "UY3";
    TamanhoMaximoNossoNum = 11;
}

// ---- Pense Bank on Banco do Brasil's layout --------------------------------------------------------

TREZoBancoPenseBank::TREZoBancoPenseBank(TREZoBanco* banco) : TREZoBancoBrasil(banco) {
    Nome = "Pense Bank";
    TamanhoMaximoNossoNum = 0;
    TamanhoAgencia = 4;
    TamanhoConta = 12;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = "0123";
}

// The free field must come to 25 digits, which with the 18 before it makes 43; the check digit,
// computed over those, is then inserted as the fifth. A six-digit convênio with a 17-digit number
// gives 6 + 17 + "21"; a seven-digit one gives six zeros + 17 + carteira. A shorter convênio gives
// 11 + agency 4 + account 8 + carteira 2.
std::string TREZoBancoPenseBank::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string n = ComporNossoNumero(t);
    const std::string carteira = t.GetCarteira();
    const size_t l = c.Convenio.size();
    TRegistroCNAB r(44);
    r.L("001").L("9").L(CalcularFatorVencimento(t.GetVencimento()));
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 10);
    if ((carteira == "16" || carteira == "18") && l == 6 &&
        CalcularTamanhoMaximoNossoNumero(carteira, t.GetNossoNumero(), c.Convenio) == 17) {
        r.L(c.Convenio).L(n).L("21");
    } else {
        if (l == 7) r.L("000000");
        r.L(n);
        if (l < 7) {
            r.L(ZT(rtl::SomenteNumeros(c.GetAgencia()), 4));
            // Passing through a number drops the padding of a 12-digit account: 000000098765
            // becomes 00098765.
            r.L(ZN(rtl::StrToInt64Def(rtl::SomenteNumeros(c.GetConta()), 0), 8));
        }
        r.L(carteira);
    }
    const std::string& base = r.Texto();
    return base.substr(0, 4) + CalcularDigitoCodigoBarras(base) + base.substr(4);
}

std::string TREZoBancoPenseBank::MontarCampoNossoNumero(TREZoTitulo& t) {
    return "000" + TREZoBancoBrasil::MontarCampoNossoNumero(t);
}

// The account is printed without leading zeros; one that does not parse as a number comes out as
// 0.
std::string TREZoBancoPenseBank::MontarCampoCodigoCedente(TREZoTitulo&) {
    return rtl::Trim(Cedente().GetAgencia()) + "/" + std::to_string(rtl::StrToInt64Def(Cedente().GetConta(), 0));
}

std::string TREZoBancoPenseBank::MontarCampoCarteira(TREZoTitulo& t) { return t.GetCarteira(); }

}  // namespace quarv::boleto
