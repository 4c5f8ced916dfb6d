/*
 * Builds the remittance records and reads the returns of bank 274 on top of Bradesco's layout,
 * going back to the engine's base class where the two banks differ. LayoutVersaoArquivo decides
 * how the CNAB 400 detail is filled and which extra record may follow it. In CNAB 400 the records
 * go one by one into the caller's list, whose size gives their sequence numbers. In CNAB 240 a
 * title's three segments come back as one string, numbered from the title's position in the list
 * of boletos, which is remembered between calls.
 */
#include "payments/boleto/banks/REZoBancoBradescoMoneyPlus.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// The CNAB 400 species codes of every layout version but 2.
const char* const kEspeciesMoneyPlus[] = {
    "CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR", "TM", "TS", "NS", "RC",
    "FAT", "ND", "AP", "ME", "PC", "PF", "DD", "CPR", "WT", "DAE", "DAM", "DAU", "EC", "CC", "BP"};


}  // namespace

TREZoBancoBradescoMoneyPlus::TREZoBancoBradescoMoneyPlus(TREZoBanco* banco) : TREZoBancoBradesco(banco) {
    Numero = 274;
    Digito = 7;
    Nome = "MONEYPLUS";
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 7;
    DigitosSequenciaArquivo = 7;
    CodigosMoraAceitos = "12";
}

// The engine's rule: zeros when the bank numbers the title, else its own number and digit.
void TREZoBancoBradescoMoneyPlus::ObterNossoNumeroEDigito(TREZoTitulo& t, std::string& nossoNumero,
                                                         std::string& digito) {
    TREZoBancoClass::ObterNossoNumeroEDigito(t, nossoNumero, digito);
}

std::string TREZoBancoBradescoMoneyPlus::GetCodigoCedente() { return TREZoBancoClass::GetCodigoCedente(); }

// The agency keeps its last four characters and the account loses its leading zeros by passing
// through an integer: agency "01234", account "0012345" and digit "6" give "1234 / 12345-6". An
// account that does not parse as a number is shown as 0.
std::string TREZoBancoBradescoMoneyPlus::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    const std::string agencia = c.GetAgencia();
    const std::string conta = rtl::Trim(c.GetConta());
    int64_t numero = 0;
    if (!rtl::TryStrToInt64(conta, numero)) numero = 0;
    return agencia.substr(agencia.size() > 4 ? agencia.size() - 4 : 0) + " / " + std::to_string(numero) + "-" +
           c.ContaDigito;
}

std::string TREZoBancoBradescoMoneyPlus::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    if (Boleto().LayoutRemessa == c240 || LayoutVersaoArquivo == 2) return TREZoBancoClass::GetCodigoEspecieDocumento(t);
    if (rtl::SameText(t.EspecieDoc, "OU")) return "99";
    // The code is the position in the list plus one, so DM gives 2 and BP gives 32. Inserting or
    // reordering entries would change the codes of the species after them. Case is ignored.
    for (size_t i = 0; i < std::size(kEspeciesMoneyPlus); ++i)
        if (rtl::SameText(t.EspecieDoc, kEspeciesMoneyPlus[i])) return ZN(static_cast<int64_t>(i) + 1, 2);
    return {};
}

// ---- CNAB 400 ------------------------------------------------------------------------------

std::string TREZoBancoBradescoMoneyPlus::RegistroTipo1(TREZoTitulo& t, int sequencia) {
    // Version 2 shares the field positions of the other versions but sends other contents: 274
    // instead of 000, blanks for the emission code and the protest instructions, and a message in
    // place of the guarantor.
    const bool v2 = LayoutVersaoArquivo == 2;
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    // The fine is held in hundredths of a percent and must fit four digits: 2.50% becomes 250,
    // while 100.00% becomes 10000 and raises the error. This happens before the detail joins the
    // list, so a refused title adds no record.
    const int64_t multa = CemVezes(PercentualMultaRemessa(t));
    if (!CabeNoCampo(multa, 4))
        throw EREZoBoleto("[" + t.GetNossoNumero() + "] Percentual de multa excede o máximo permitido");
    const rtl::TDateTime desconto = t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0;
    // Both forms must fill exactly 60 characters, or the sequence number after them would shift.
    // The guarantor form is 1 for the registration type, 14 for the number, 40 for the name and 5
    // blanks.
    TRegistroCNAB campo60(60);
    if (v2)
        campo60.X(t.Mensagem().Count() > 0 ? t.Mensagem()[0] : std::string(), 60);
    else
        campo60.L(GetTipoInscricaoAvalista(t)).ZT(rtl::SomenteNumeros(av.CNPJCPF), 14).X(av.NomeAvalista, 40).Brancos(5);
    const std::string digitoConta = rtl::Trim(c.ContaDigito);

    // Positions come only from the order and widths of these calls. The fields up to the sequence
    // number take 400 characters, 12 of them left for camposNossoNumero, and the NF-e key takes
    // the last 44.
    TRegistroCNAB r(444);
    r.L("1").Zeros(19).L("0").Z(Inteiro(t.GetCarteira()), 3).Z(InteiroDeDigitos(c.GetAgencia()), 5);
    r.Z(InteiroDeDigitos(c.GetConta()), 7).L(digitoConta.empty() ? "0" : digitoConta.substr(0, 1));
    r.X(t.SeuNumero, 15).Brancos(10).L(v2 ? "274" : "000").L(t.PercentualMulta > 0 ? "2" : "0").Z(multa, 4);
    r.L(camposNossoNumero(t)).Valor(t.ValorDescontoPorDia, 10);
    r.X(v2 ? std::string() : GetCodigoEmissaoBoleto(t), 1).L(v2 ? " " : "N").Brancos(10).Brancos(1);
    r.L(v2 ? " " : "2").L(v2 ? "01" : "  ").ZT(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo), 2);
    r.X(t.NumeroDocumento, 10).Data(t.GetVencimento(), false).Valor(t.GetValorDocumento(), 13).Zeros(8);
    r.X(GetCodigoEspecieDocumento(t), 2).L("N").Data(t.DataDocumento, false);
    r.X(v2 ? std::string() : MontarInstrucoesProtesto(t), 4).Valor(t.ValorMoraJuros, 13);
    r.Data(desconto, false).Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    r.ZT(GetTipoInscricaoSacado(t), 2).ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40);
    // The payer's 12-character message field: the payer model has none.
    r.Brancos(12).X(rtl::SomenteNumeros(s.CEP), 8).L(campo60.Texto()).Z(sequencia, 6);
    // Only the first NF-e of the title is sent; further ones in the list are ignored.
    if (!t.ListaDadosNFe.empty()) r.X(t.ListaDadosNFe[0].ChaveNFe, 44);
    return MaiusculasLatin1(std::move(r.Texto()));
}

std::string TREZoBancoBradescoMoneyPlus::GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) {
    return MaiusculasLatin1(TREZoBancoClass::GerarRegistroMensagens400(t, numeroRegistro));
}

void TREZoBancoBradescoMoneyPlus::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    // The number is taken before the record is added: with one line already in the list, the
    // detail is number 2. The message builder below then receives 2, the detail's number, and a
    // later record gets 4 if a message record was added, or 3 if not.
    linhas.push_back(RegistroTipo1(t, static_cast<int>(linhas.size()) + 1));
    std::string m = GerarRegistroMensagens400(t, static_cast<int>(linhas.size()));
    if (!m.empty()) linhas.push_back(std::move(m));
    // Records 2 and 7 below are written only for a title with a named guarantor, and only in
    // versions 3 and 2 respectively.
    if (av.NomeAvalista.empty()) return;
    if (LayoutVersaoArquivo == 3) {
        // Record 2 has four fixed message slots; a title with fewer messages leaves the rest empty
        // instead of reading past the end of the list.
        auto linha = [&](int i) { return i < t.Mensagem().Count() ? LinhaMensagem400(t.Mensagem()[i]) : std::string(); };
        TRegistroCNAB r(400);
        r.L("2").X(linha(0), 80).X(linha(1), 80).X(linha(2), 80).X(linha(3), 80).X(s.Numero, 6).X(s.Bairro, 20);
        r.X(s.UF, 2).X(s.Cidade, 30).Brancos(15).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    } else if (LayoutVersaoArquivo == 2) {
        TRegistroCNAB g(400);
        g.L("7").X(av.Logradouro, 45).X(rtl::SomenteNumeros(av.CEP), 8).X(av.Cidade, 20).X(av.UF, 2).Brancos(290);
        g.ZT(t.GetCarteira(), 3).ZT(rtl::SomenteNumeros(c.GetAgencia()), 5).ZT(rtl::SomenteNumeros(c.GetConta()), 7);
        g.ZT(c.ContaDigito, 1).L(camposNossoNumero(t)).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(MaiusculasLatin1(std::move(g.Texto())));
    }
}

// ---- CNAB 240 ------------------------------------------------------------------------------

int TREZoBancoBradescoMoneyPlus::PosicaoNaLista(const TREZoTitulo& t) {
    // Titles are matched by address, so a copy of a listed title is not found. The place after the
    // last answer is tried first, which avoids a full search when titles come in list order;
    // otherwise the search restarts at 0. A title not in the list yields the list's size.
    const auto& lista = Boleto().ListadeBoletos;
    size_t i = static_cast<size_t>(ultimaPosicao_ + 1);
    if (i >= lista.size() || lista[i].get() != &t)
        for (i = 0; i < lista.size() && lista[i].get() != &t; ++i) {
        }
    ultimaPosicao_ = static_cast<int>(i);
    return ultimaPosicao_;
}

// Three segments a title, numbered by its place in the list; the trailers
// count three records a title.
std::string TREZoBancoBradescoMoneyPlus::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoSacado& s = t.Sacado();
    // The third title, at position 2, has base 6 and segments 7, 8 and 9. Generating the same
    // title again gives the same numbers while the list is unchanged.
    const int base = 3 * PosicaoNaLista(t);
    std::string r = SegmentoP240(t, base + 1);

    TRegistroCNAB q = InicioSegmento240("Q", base + 2, t);
    q.L(s.Pessoa == pJuridica ? "2" : "1").ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15);
    q.ZT(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2).L("0").Zeros(15).Brancos(40).L("000").Brancos(28);
    r += "\r\n" + q.Texto();

    TRegistroCNAB g = InicioSegmento240("R", base + 3, t);
    g.L("0").Zeros(8).Zeros(15).L("0").Zeros(8).Zeros(15);
    // The fine sits between the discount fields and the blanks, so this call must keep its place
    // in the sequence.
    MultaSegmentoR240(g, t);
    g.Brancos(10).Brancos(40).Brancos(40).Brancos(20).Zeros(8).Zeros(3).Zeros(5).Brancos(1).Zeros(12).Brancos(1);
    g.Brancos(1).L("3").Brancos(9);
    r += "\r\n" + g.Texto();
    return r;
}

// ---- Return --------------------------------------------------------------------------------

// The engine's common readers: no longer nosso número, no PIX record.
void TREZoBancoBradescoMoneyPlus::LerRetorno400(const TLinhasRetorno& linhas) { TREZoBancoClass::LerRetorno400(linhas); }

void TREZoBancoBradescoMoneyPlus::LerPIXRetorno(TREZoTitulo& t, const std::string& linha) {
    TREZoBancoClass::LerPIXRetorno(t, linha);
}

std::string TREZoBancoBradescoMoneyPlus::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Code 43 has its own text only in CNAB 240; in CNAB 400 it keeps Bradesco's.
    if (Boleto().LayoutRemessa == c240 && TipoOcorrenciaToCod(tipo) == "43")
        return "43-Confirmação da Alteração dos Dados do Sacador/Avalista";
    return TREZoBancoBradesco::TipoOcorrenciaToDescricao(tipo);
}

std::string TREZoBancoBradescoMoneyPlus::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // The lookup gives null for an unlisted reason, which must be tested before it becomes a
    // string; OutrosMotivos then supplies the text.
    const char* t = TextoMotivoTermosAntigos(tipo, motivo);
    return t ? t : OutrosMotivos(motivo);
}

// Reasons read as text (CNAB 400) have no table of the bank's.
std::string TREZoBancoBradescoMoneyPlus::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    return TREZoBancoClass::CodMotivoToDescricao(tipo, motivo);
}

}  // namespace quarv::boleto
