/*
 * Implements the bank's layout on three paths: building the bar code and printed fields, writing
 * the CNAB 240 remittance, and reading CNAB 240 and CNAB 400 returns into the boleto's titles. The
 * remittance is a header pair, three segments per title and a trailer pair, and the numbering and
 * totals rely on that shape. The paths share TamanhoMaximoNossoNum, which is 16 at rest, is
 * changed while a return is read and is put back by a guard object. The length of the nosso número
 * depends on the beneficiary's Convenio, so that must be filled in before a number is formatted or
 * a return title is read. The code tables are chosen by the boleto's LayoutRemessa, for returns as
 * well.
 */
#include "payments/boleto/banks/REZoBancoAmazonia.h"

#include <algorithm>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Return codes: code, kind, text.
const TOcorrenciaBanco k240Amazonia[] = {
    {2, 246, "02-Entrada confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {4, 292, "04-Transferência de Carteira/Entrada"},
    {5, 291, "05-Transferência de Carteira/Baixa"},
    {6, 205, "06-Liquidação"},
    {9, 113, "09-Baixa"},
    {11, 284, "11-Títulos em Carteira (em ser)"},
    {12, 92, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, 91, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, 295, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, 117, "15-Franco de Pagamento"},
    {17, 211, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, 190, "23-Remessa a Cartório"},
    {24, 251, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, 124, "25-Protestado e Baixado"},
    {26, 202, "26-Instrução Rejeitada"},
    {27, 109, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, 173, "28-Débito de Tarifas/Custas"},
    {29, 217, "29-Ocorrências do Sacado"},
    {30, 100, "30-Alteração de Dados Rejeitada"},
    {44, 133, "44-Título pago com cheque devolvido"},
    {50, 134, "50-Título pago com cheque pendente de compensação"},
};
// Of the CNAB 400 codes, the one the bank gives otherwise than CrediSIS; the
// others are those the two share.
const TOcorrenciaBanco k400Amazonia[] = {
    {3, 247, "03-Comando recusado"},
};

// CNAB 240 uses a single list, so its second one is empty; CNAB 400 combines the bank's own entry
// with the shared list.
const TTabelaOcorrencias kOcorrenciasAmazonia({k240Amazonia, {}}, {k400Amazonia, kOcorrencias400AmazoniaCrediSIS});

const char* const kErroConvenio = "Banco da Amazonia requer que o número do convênio seja informado.";
// Thrown by the three CNAB 400 record writers; reading CNAB 400 returns is supported.
const char* const kErroCNAB400 = "CNAB 400 não implementado.";

// A date as ddmmyyyy; a date not set is day 0 of the date count.
std::string DataOu1899(rtl::TDateTime d) { return d == 0 ? "30121899" : DataCNAB(d, true); }

// Fills a one-column digit field: an empty digit gives "0" and a longer one is cut to its first
// character, so the columns after it do not shift. A letter such as "X" passes unchanged.
std::string DigitoZeroAmazonia(const std::string& d) { return d.empty() ? "0" : d.substr(0, 1); }

// Latin-1 text with its accents removed, as the records carry it.
std::string SemAcentosAmazonia(const std::string& utf8) { return RemoverAcentosLatin1(ParaLatin1(utf8)); }

// The nosso-número length the layout keeps between readings, whatever a reading did.
struct TRestaurarAmazonia {
    TREZoBancoClass& l;
    // Being a destructor, this also runs when a reading ends in an exception. The 16 must stay
    // equal to the constructor's value, because the free field of the bar code is sized by it.
    ~TRestaurarAmazonia() { l.TamanhoMaximoNossoNum = 16; }
};

// A nosso número read from a return field into the title: the field is
// wider than the title's nosso número, so leading zeros give way (a number
// whose digits do not fit is refused by the title).
void LerNossoNumeroAmazonia(TREZoTitulo& t, std::string_view campo, int maximo) {
    // Zeros are dropped just until the number fits, not all of them: twenty digits ending in 123
    // with a maximum of 16 lose four zeros and keep the other thirteen. The loop stops at the
    // first digit that is not zero, so no significant digit is lost here.
    std::string d = rtl::SomenteNumeros(campo);
    while (static_cast<int>(d.size()) > maximo && d[0] == '0') d.erase(0, 1);
    t.SetNossoNumero(d);
}

}  // namespace

// These widths feed the bar code: agency 3, agency digit 1, convênio 4, nosso número 16 and a
// final "8" make the 25 characters of the free field.
TREZoBancoAmazonia::TREZoBancoAmazonia(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 3;
    Digito = 5;
    Nome = "Banco da Amazônia";
    TamanhoMaximoNossoNum = 16;
    TamanhoAgencia = 3;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
    CodigosMoraAceitos = "123";
}

// The nosso número and convênio arguments are ignored; the length comes from the carteira and the
// beneficiary's own Convenio, which is why the return readers can pass empty ones. A blank
// Convenio throws even for carteira "001", since it is tested first.
int TREZoBancoAmazonia::CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                         const std::string&) {
    const std::string convenio = rtl::Trim(Cedente().Convenio);
    if (convenio.empty())
        throw rtl::Exception(kErroConvenio);
    if (carteira == "001")
        return 20;
    // The boundary is four characters: convênio "1234" gives 16 and "12345" gives 10.
    return convenio.size() <= 4 ? 16 : 10;
}

std::string TREZoBancoAmazonia::FormatarNossoNumero(TREZoTitulo& t) {
    const int n = CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), t.GetNossoNumero(), Cedente().Convenio);
    const std::string nn = t.GetNossoNumero();
    if (t.GetCarteira() == "001")
        return XT(nn, n);
    return ZT(nn, n);
}

// Characters that are not digits add nothing but still take up their weight's position, so blanks
// used as padding are harmless to the sum. For "00000000012" the sum is 1*8 + 2*9 = 26 and the
// result is 4.
int TREZoBancoAmazonia::RestoModulo11NossoNumero(const std::string& texto) {
    static const int kPesos[] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int soma = 0;
    for (size_t i = 0; i < 11 && i < texto.size(); ++i)
        if (texto[i] >= '0' && texto[i] <= '9')
            soma += (texto[i] - '0') * kPesos[i];
    return soma % 11;
}

std::string TREZoBancoAmazonia::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const std::string d = rtl::SomenteNumeros(t.GetNossoNumero());
    // The padding follows the layout's current length, not the one calculated from the convênio,
    // so the result depends on TamanhoMaximoNossoNum at the time of the call.
    const int n = TamanhoMaximoNossoNum;
    const std::string texto = t.GetCarteira() == "001" ? XT(d, n) : ZT(d, n);
    const int r = RestoModulo11NossoNumero(texto);
    // Remainder 1 would give 10, which does not fit one column, so it becomes "X"; remainder 4
    // gives "7".
    return r == 0 ? "0" : r == 1 ? "X" : std::to_string(11 - r);
}

std::string TREZoBancoAmazonia::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string nn = FormatarNossoNumero(t);
    // The digit is printed just for a convênio of exactly four characters outside carteira "001";
    // otherwise the padded number stands alone.
    if (Cedente().Convenio.size() == 4 && t.GetCarteira() != "001")
        return nn + "." + CalcularDigitoNossoNumero(t);
    return nn;
}

std::string TREZoBancoAmazonia::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // Passing the account through an integer removes its leading zeros, so "0001234" prints as
    // 1234. An account that is not a number prints as 0.
    return c.GetAgencia() + "-" + c.AgenciaDigito + " / " + std::to_string(rtl::StrToInt64Def(c.GetConta(), 0)) + "-" +
           c.ContaDigito;
}

std::string TREZoBancoAmazonia::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    std::string livre;
    if (t.GetCarteira() == "001") {
        // This form carries the due date: agency 3, its digit 1, the last seven digits of the
        // number, a six-digit date and eight zeros add up to 25. The agency is not padded here, so
        // it must already have three characters.
        livre = c.GetAgencia() + c.AgenciaDigito + rtl::RightStr(rtl::SomenteNumeros(t.GetNossoNumero()), 7) +
                DataCNAB(t.GetVencimento(), false) + "00000000";
    } else {
        livre = ZT(rtl::SomenteNumeros(c.GetAgencia()), TamanhoAgencia) + ZT(rtl::SomenteNumeros(c.AgenciaDigito), 1) +
                ZT(rtl::SomenteNumeros(c.Convenio), 4) +
                ZT(rtl::SomenteNumeros(t.GetNossoNumero()), TamanhoMaximoNossoNum) + "8";
    }
    CampoLivreConferido(livre, t);
    TRegistroCNAB r(44);
    // Bank and currency (4), due-date factor (4), amount in cents (10) and free field (25) make 43
    // characters; the check digit inserted afterwards completes the 44.
    r.L("0039").L(CalcularFatorVencimento(t.GetVencimento())).Z(CentavosCodigoBarras(t.GetValorDocumento()), 10);
    r.L(livre);
    return InserirDigitoCodigoBarras(r.Texto());
}

std::string TREZoBancoAmazonia::GetNomeArquivoRemessa() {
    const TREZoBoleto& b = Boleto();
    // A name chosen by the caller is used as it is, without looking for an existing file.
    if (!b.NomeArqRemessa.empty())
        return rtl::PathCombine(b.DirArqRemessa, b.NomeArqRemessa);
    const std::string base = rtl::PathCombine(
        b.DirArqRemessa, "VAN_AMZ" + rtl::FormatDateTime("yyyymmdd", HojeBoleto()) + ZT(Cedente().CodigoCedente, 10) +
                             (b.LayoutRemessa == c400 ? "_CNAB400REM" : "_CNAB240REM"));
    // Tries .001, .002 and so on until a name is free, so a second file on the same day does not
    // replace the first. The name is not reserved: two calls without a file written between them
    // return the same one.
    for (int i = 1;; ++i) {
        const std::string nome = base + "." + ZN(i, 3);
        if (!rtl::FileExists(nome))
            return nome;
    }
}

// ---- Code tables ----------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoAmazonia::CodOcorrenciaToTipo(int codigo) {
    // The table follows LayoutRemessa even while a return is being read, so that setting must
    // match the format of the return file. A code not in the table becomes the general "other
    // occurrences" kind.
    TREZoTipoOcorrencia tipo;
    return kOcorrenciasAmazonia.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoAmazonia::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    const TREZoLayoutRemessa f = Boleto().LayoutRemessa;
    if (f == c400) {
        // Kinds that more than one code can lead to need a fixed choice on the way back, so they
        // are settled before the table is searched.
        if (tipo == 226)
            return "24";  // toRetornoProtestoSustado, read from 24 and 97
        if (tipo == 180)
            return "97";
        if (tipo == oc::toRetornoOutrasOcorrencias)
            return "02";
    }
    int codigo;
    // A kind without a code also gives "02", so under CNAB 240 a result of "02" does not prove
    // that the kind was 246.
    return kOcorrenciasAmazonia.Codigo(f, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoAmazonia::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The text is found by way of the code, so kinds that share a code also share its text, and
    // the fallback "02" brings the text of code 02.
    const char* t = kOcorrenciasAmazonia.Texto(Boleto().LayoutRemessa, rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
    return t ? t : "";
}

std::string TREZoBancoAmazonia::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    const char* t = nullptr;
    // The same reason number means different things for different kinds, so the kind selects the
    // table first. A kind without a table, or a number not found in it, gives an empty text.
    switch (tipo) {
        case 116:
        case 128:
        case 165:
            // Reason 15 is answered before the shared table is searched because its meaning
            // changes with the layout.
            if (motivo == 15)
                return Boleto().LayoutRemessa == c240 ? "15-Título Excluído" : "15-Protestado";
            t = BuscarTexto(kMotivosBaixaCobranca, motivo);
            break;
        case 137: t = BuscarTexto(kMotivosRecusaInstrucao, motivo); break;
        case 173: t = BuscarTexto(kMotivosTarifasCobranca, motivo); break;
        case 205:
        case 206:
        case 207:
        case 209:
        case 211:
        case 288: t = BuscarTexto(kMotivosLiquidacaoCobranca, motivo); break;
        case 246: t = BuscarTexto(kMotivosEntradaCobranca, motivo); break;
        case 280: t = BuscarTexto(kMotivosTipoCobranca, motivo); break;
        default: break;
    }
    return t ? t : "";
}

// ---- Remittance -----------------------------------------------------------------------------

void TREZoBancoAmazonia::GerarRegistroHeader400(int, TListaRegistros&) { throw rtl::Exception(kErroCNAB400); }
void TREZoBancoAmazonia::GerarRegistroTransacao400(TREZoTitulo&, TListaRegistros&) {
    throw rtl::Exception(kErroCNAB400);
}
void TREZoBancoAmazonia::GerarRegistroTrailler400(TListaRegistros&) { throw rtl::Exception(kErroCNAB400); }

// Returns the file header and the batch header as one string joined by a line break. It must stay
// a single entry in the list of records, because the trailer works out the number of titles from
// the list's size.
std::string TREZoBancoAmazonia::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const std::string tipo = c.GetTipoInscricao() == pFisica ? "1" : "2";
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    const std::string convenio = rtl::SomenteNumeros(c.Convenio);
    const std::string agencia = rtl::SomenteNumeros(c.GetAgencia());
    const std::string nome = SemAcentosAmazonia(c.Nome);
    // The clock is read once, so the dates and the time in both headers belong to the same
    // instant.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    // The document takes 14 columns in the file header but 15 in the batch header below, and the
    // remittance number 6 and then 8.
    a.L("003").L("0000").L("0").Brancos(9).L(tipo).ZT(cnpj, 14).X(convenio, 20).ZT(agencia, 5);
    a.L(DigitoZeroAmazonia(c.AgenciaDigito)).ZT(c.GetConta(), 12).L(DigitoZeroAmazonia(c.ContaDigito)).Brancos(1);
    // The name is held in Latin-1 after its accents are removed, so it is converted back before it
    // is handed to X.
    a.X(DeLatin1(nome), 30).X("BANCO DA AMAZONIA", 30).Brancos(10).L("1").Data(agora, true);
    a.L(rtl::FormatDateTime("hhnnss", agora)).Z(numeroRemessa, 6).L("090").L("00000").Brancos(20);
    a.X(Boleto().Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", 20).Brancos(29);
    TRegistroCNAB l(240);
    l.L("003").L("0001").L("1").L("R").L("01").Brancos(2).L("047").Brancos(1).L(tipo).ZT(cnpj, 15).X(convenio, 20);
    l.ZT(agencia, 5).L(DigitoZeroAmazonia(c.AgenciaDigito)).ZT(c.GetConta(), 12).L(DigitoZeroAmazonia(c.ContaDigito));
    l.Brancos(1).X(DeLatin1(nome), 30).Brancos(80).Z(numeroRemessa, 8).Data(agora, true).L("00000000").Brancos(33);
    return a.Texto() + "\r\n" + l.Texto();
}

namespace {

// A kind not listed is sent as "01". The "31" returned for kind 13 is tested again when the
// write-off code is chosen, so the two places must change together.
const char* MovimentoAmazonia(TREZoTipoOcorrencia tipo) {
    switch (tipo) {
        case 1: return "02";
        case 3: return "04";
        case 4: return "05";
        case 5: return "07";
        case 6: return "08";
        case 7: return "06";
        case 9: return "09";
        case 12: return "10";
        case 13: return "31";
        case 14: return "12";
        default: return "01";
    }
}

// A species not listed is returned unchanged, so a title that already holds a code such as "02"
// keeps it.
std::string EspecieAmazonia(const std::string& e) {
    static const char* const k[][2] = {{"DM", "02"}, {"DMI", "03"}, {"RC", "17"}, {"NP", "12"},
                                       {"NS", "16"}, {"ND", "19"},  {"DS", "04"}, {"DSI", "05"}};
    for (const auto& p : k)
        if (e == p[0])
            return p[1];
    return e;
}

const char* EmissaoAmazonia(TREZoResponEmissao r) {
    switch (r) {
        case tbBancoEmite: return "11";
        case tbBancoReemite: return "41";
        case tbBancoNaoReemite: return "52";
        default: return "22";  // the beneficiary issues (a pre-issued boleto is the beneficiary's too)
    }
}

}  // namespace

// Builds segments P, Q and R of one title as one string of three lines. The title must belong to
// the boleto's list, because its position there gives the sequence numbers.
std::string TREZoBancoAmazonia::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoBoleto& b = Boleto();
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento(), prot = t.GetDataProtesto();
    // The title is found by its address, not by its number, so two titles with equal numbers still
    // get different positions.
    int indice = 0;
    while (indice < b.QuantidadeTitulos() && b.ListadeBoletos[static_cast<size_t>(indice)].get() != &t) ++indice;
    const std::string mov = MovimentoAmazonia(t.OcorrenciaOriginal.Tipo);
    // The species code is written; the title keeps its species.
    const std::string especie = EspecieAmazonia(t.EspecieDoc);
    // The number is written with at least seven digits at the left of a 20-column field: 123
    // becomes 0000123 and thirteen blanks. A number that is empty or zero leaves the field blank.
    const int64_t nnInteiro = rtl::StrToInt64Def(rtl::Trim(t.GetNossoNumero()), 0);
    std::string campoNN(20, ' ');
    if (nnInteiro != 0)
        campoNN = XT(ZT(std::to_string(nnInteiro), 7), 20);
    const bool mora = t.ValorMoraJuros > 0;
    const bool desconto = t.ValorDesconto > rtl::Currency();
    // No protest is the default, and a protest date on or before the due date keeps it. Due on the
    // 20th, a protest on the 25th is 5 days and gives "2" with "05"; on the 30th it is 10 days and
    // gives "1" with "10".
    std::string codProtesto = "3", diasProtesto = "00";
    if (prot > 0 && prot > venc) {
        const int dias = rtl::DaysBetween(venc, prot);
        codProtesto = dias > 5 ? "1" : "2";
        diasProtesto = ContagemEm(dias, 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
    }
    const bool baixaDepois = t.DataBaixa > 0 && t.DataBaixa > venc;
    std::string codBaixa;
    // The order matters: a write-off date after the due date also satisfies the second test, so
    // movement "31" has to be checked first. "2" is left for a title with a protest date after the
    // due date and no write-off date after it.
    if (mov == "31" && baixaDepois)
        codBaixa = "3";
    else if (prot == 0 || prot <= venc || baixaDepois)
        codBaixa = "1";
    else
        codBaixa = "2";
    const std::string diasBaixa = baixaDepois ? ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 3,
                                                           MensagemDiasExcedidos(t.GetNossoNumero(), "baixa"))
                                              : "000";
    // Three records per title: the title at index 1 gets sequences 4, 5 and 6. The trailer's
    // totals rest on the same three.
    const int seq = 3 * indice;
    auto inicio = [&](TRegistroCNAB& r, int n, const char* segmento) {
        r.L("003").L("0001").L("3").Z(seq + n, 5).L(segmento).Brancos(1).L(mov);
    };
    // The segment has one column for the carteira, so leading zeros go first: "001" becomes "1".
    // An empty or non-numeric carteira gives "0".
    const std::string carteira = std::to_string(rtl::StrToInt64Def(rtl::Trim(t.GetCarteira()), 0));
    TRegistroCNAB p(240);
    inicio(p, 1, "P");
    p.ZT(c.GetAgencia(), 5).L(DigitoZeroAmazonia(c.AgenciaDigito)).ZT(c.GetConta(), 12);
    p.L(DigitoZeroAmazonia(c.ContaDigito)).Brancos(1).L(campoNN).L(carteira.substr(0, 1)).L("1");
    p.L(std::to_string(std::max<int>(1, c.TipoDocumento))).L(EmissaoAmazonia(c.ResponEmissao));
    // A due date or document date that is not set is written as 30121899, while the interest and
    // discount dates below pass 0 to Data.
    p.X(t.NumeroDocumento, 15).L(DataOu1899(venc));
    p.Z(CentavosCodigoBarras(t.GetValorDocumento()), 15).ZT(c.GetAgencia(), 5).L(DigitoZeroAmazonia(c.AgenciaDigito));
    p.X(especie, 2).L(t.Aceite == 0 ? "A" : "N");
    p.L(DataOu1899(t.DataDocumento));
    p.L(mora ? "1" : "3").Data(mora ? t.DataMoraJuros : 0, true);
    if (mora)
        p.Valor(t.ValorMoraJuros, 15);
    else
        p.Zeros(15);
    // "0" means no discount, "1" a discount with a limit date and "3" a discount without one; the
    // amount is written for both "1" and "3".
    p.L(!desconto ? "0" : t.DataDesconto > 0 ? "1" : "3").Data(desconto ? t.DataDesconto : 0, true);
    if (desconto)
        p.Valor(t.ValorDesconto, 15);
    else
        p.Zeros(15);
    p.Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15).X(t.SeuNumero, 25).L(codProtesto).L(diasProtesto);
    p.L(codBaixa).L(diasBaixa).L("09").Zeros(10).Brancos(1);

    // Pads with blanks on the left, so names and addresses stand at the right of their fields: a
    // city of five letters gets ten blanks before it.
    auto direita = [](const std::string& texto, int n) { return ZT(SemAcentosAmazonia(texto), n, ' '); };
    TRegistroCNAB q(240);
    inicio(q, 2, "Q");
    // A payer that is not pJuridica is written as type 1, which includes pOutras.
    q.L(s.Pessoa == pJuridica ? "2" : "1").ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).L(direita(s.NomeSacado, 40));
    q.L(direita(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40)).L(direita(s.Bairro, 15));
    q.L(ZT(rtl::SomenteNumeros(s.CEP), 8, ' ')).L(direita(s.Cidade, 15)).L(direita(s.UF, 2)).L("0").Zeros(15).Brancos(40);
    q.L("000").Brancos(28);

    TRegistroCNAB r(240);
    inicio(r, 3, "R");
    r.Zeros(48);
    // The fine is a percentage and starts on the interest date, so DataMoraJuros matters here even
    // when no interest is charged. Without a fine, 23 zeros cover the 8 columns of the date and
    // the 15 of the value.
    if (t.PercentualMulta > 0)
        r.L("2").Data(t.DataMoraJuros, true).Valor(t.PercentualMulta, 15);
    else
        r.L("0").Zeros(23);
    r.Brancos(110).Zeros(32).Brancos(9);
    return p.Texto() + "\r\n" + q.Texto() + "\r\n" + r.Texto();
}

std::string TREZoBancoAmazonia::GerarRegistroTrailler240(TListaRegistros& linhas) {
    // The list holds the header pair as one entry and then one entry per title, so its size less
    // one is the number of titles. With two titles the batch counts 3*2 + 2 = 8 records and the
    // file 3*2 + 4 = 10.
    const int64_t n = static_cast<int64_t>(linhas.size()) - 1;
    TRegistroCNAB l(240);
    l.L("003").L("0001").L("5").Brancos(9).Z(3 * n + 2, 6).Zeros(92).Brancos(125);
    TRegistroCNAB a(240);
    a.L("003").L("9999").L("9").Brancos(9).L("000001").Z(3 * n + 4, 6);
    a.L(TamanhoMaximoNossoNum == 20 ? "000000" : "      ").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- Returns --------------------------------------------------------------------------------

void TREZoBancoAmazonia::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // An empty file gives an empty header, which then fails the bank test instead of being
    // indexed.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 1, 3), -1) != 3)
        throw rtl::Exception(b.NomeArqRetorno + "não" + "é um arquivo de retorno do " + Nome);
    // Declared before the length is changed further down, so that an exception in the title loop
    // still puts it back.
    TRestaurarAmazonia restaurar{*this};
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 151), false);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    const std::string documento = rtl::SomenteNumeros(Sub(h, 19, 32));
    std::string convenio = Sub(h, 33, 52);
    // Leading zeros are removed because the length of the convênio decides which columns and what
    // number length are used. A field of zeros has no other character to find, and the min then
    // erases the whole text.
    convenio.erase(0, std::min(convenio.find_first_not_of('0'), convenio.size()));
    convenio = rtl::Trim(convenio);
    if (!b.LeCedenteRetorno) {
        // The file must belong to the configured beneficiary unless the beneficiary is to be taken
        // from the file. This comes before the list is cleared, so a refused file leaves the
        // loaded titles in place.
        if (documento != rtl::SomenteNumeros(c.GetCNPJCPF()))
            throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
    } else {
        c.Nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
        c.SetCNPJCPF(documento);
        c.Convenio = convenio;
        c.SetAgencia(rtl::Trim(Sub(h, 53, 57)));
        c.AgenciaDigito = rtl::Trim(Sub(h, 58, 58));
        c.SetConta(rtl::Trim(Sub(h, 59, 70)));
        c.ContaDigito = rtl::Trim(Sub(h, 71, 71));
    }
    c.SetTipoInscricao(NumeroOu(Sub(h, 18, 18), 0) == 1 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    TamanhoMaximoNossoNum = 20;
    TREZoTitulo* atual = nullptr;
    // The first and last lines are the file header and trailer. Writing the test as i + 1 < size
    // avoids the unsigned wrap that size - 1 would give on an empty list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 8, 8) != "3")
            continue;
        const std::string_view seg = Campo(l, 14, 14);
        // Segment T opens a title and the segment U that follows completes it, so the order of
        // lines in the file matters. Detail lines before the first T are skipped.
        if (seg == "T")
            atual = &b.AdicionarTitulo();
        if (!atual)
            continue;
        TREZoTitulo& t = *atual;
        if (seg == "T") {
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            DeLatin1(Campo(l, 59, 73), t.NumeroDocumento);
            // The carteira must be set before the nosso número is read, because the maximum length
            // is calculated from it.
            t.SetCarteira(Campo(l, 58, 58));
            if (NumeroOu(Campo(l, 74, 81), 0) != 0)
                t.SetVencimento(LerDataCNAB(Campo(l, 74, 81), false));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            // A convênio of exactly six characters has its number six columns further to the
            // right.
            LerNossoNumeroAmazonia(t, c.Convenio.size() == 6 ? Campo(l, 44, 63) : Campo(l, 38, 57),
                                   CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), {}, {}));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            // The kind is set before the reasons are read, since a reason's text depends on the
            // kind.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            LerMotivosSegmentoT(*this, t, l, 214);
            const int pessoa = NumeroOu(Campo(l, 133, 133), -1);
            t.Sacado().Pessoa = pessoa == 1 ? pFisica : pessoa == 2 ? pJuridica : pOutras;
            t.Sacado().CNPJCPF = std::string(Campo(l, 134, 148));
            t.Sacado().NomeSacado = rtl::Trim(DeLatin1(Campo(l, 149, 188)));
        } else if (seg == "U") {
            t.ValorIOF = LerValorCNAB(Campo(l, 63, 77));
            t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t.ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
            t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
            t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
            // What the payer paid, as the frame's segment U gives it: a short
            // payment is settled at it, not at the face value.
            t.ValorRecebido = t.ValorPago = LerValorLiquidacao(t, Campo(l, 78, 92));
            // A zero date means not informed, and the title's date is left as it was.
            if (NumeroOu(Campo(l, 138, 145), 0) != 0)
                t.DataOcorrencia = LerDataCNAB(Campo(l, 138, 145), false);
            if (NumeroOu(Campo(l, 146, 153), 0) != 0)
                t.DataCredito = LerDataCNAB(Campo(l, 146, 153), false);
        }
    }
}

// The form is chosen from the configured Convenio, before the file's own is read, so it must be
// filled in even when the beneficiary is taken from the file.
void TREZoBancoAmazonia::LerRetorno400(const TLinhasRetorno& linhas) {
    if (rtl::Trim(Cedente().Convenio).size() < 7)
        LerRetorno400ConvenioCurto(linhas);
    else
        LerRetorno400ConvenioLongo(linhas);
}

void TREZoBancoAmazonia::LerRetorno400ConvenioCurto(const TLinhasRetorno& linhas) { lerRetorno400(linhas, false); }
void TREZoBancoAmazonia::LerRetorno400ConvenioLongo(const TLinhasRetorno& linhas) { lerRetorno400(linhas, true); }

// Both forms share one reader: longo moves the columns of the convênio, the title's own number,
// the reason and the nosso número, while the amounts and dates have the same positions in both.
void TREZoBancoAmazonia::lerRetorno400(const TLinhasRetorno& linhas, bool longo) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    TRestaurarAmazonia restaurar{*this};
    TamanhoMaximoNossoNum = longo ? 20 : 11;
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 77, 79), -1) != 3)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string agencia = rtl::Trim(Sub(h, 27, 30)), conta = rtl::Trim(Sub(h, 32, 39));
    const std::string convenio = longo ? Sub(h, 150, 156) : Sub(h, 41, 46);
    b.NumeroArquivo = NumeroOu(Sub(h, 101, 107), 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    // Agency and account are checked before the beneficiary is overwritten, so the check sees the
    // configured data.
    ValidarDadosRetorno(agencia, conta);
    if (b.LeCedenteRetorno) {
        c.Nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
        c.SetAgencia(agencia);
        c.AgenciaDigito = Sub(h, 31, 31);
        c.SetConta(conta);
        c.ContaDigito = Sub(h, 40, 40);
        c.CodigoCedente = convenio;
        c.Convenio = convenio;
    }
    b.ListadeBoletos.clear();
    b.Banco.SetTamanhoMaximoNossoNum(longo ? 20 : 11);
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view tipo = Campo(l, 1, 1);
        // Type "1" is a title in both forms and type "7" just in the long one; other records are
        // skipped.
        if (tipo != "1" && !(longo && tipo == "7"))
            continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(longo ? Campo(l, 39, 63) : Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        const int codigo = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // For settlement codes the long form keeps the two digits as read ("06"), while the short
        // form stores the number without the zero ("6").
        if (Em(codigo, {5, 6, 7, 8, 15, 46})) {
            t.CodigoLiquidacao = longo ? Sub(l, 109, 110) : std::to_string(codigo);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        // This range overlaps the settlement codes, so a title with code 6 gets both its
        // settlement data and a reason.
        if (codigo >= 2 && codigo <= 10) {
            const std::string m = longo ? Sub(l, 87, 88) : Sub(l, 81, 82);
            // The short form's reason must be a number (the bank's file is broken otherwise).
            const int n = longo ? NumeroOu(m, 0) : rtl::StrToInt(rtl::Trim(m));
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n));
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        t.SetCarteira(Campo(l, 107, 108));
        // With a short convênio of six characters the maximum is 10 and the field has 11 columns,
        // so 00000000123 loses one zero.
        LerNossoNumeroAmazonia(t, longo ? Campo(l, 71, 80) : Campo(l, 63, 73),
                               CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), {}, {}));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 182, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        if (NumeroOu(Campo(l, 176, 181), 0) != 0)
            t.DataCredito = LerDataCNAB(Campo(l, 176, 181));
    }
}

}  // namespace quarv::boleto
