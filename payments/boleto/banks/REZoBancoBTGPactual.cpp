/*
 * Writes the CNAB 240 remittance of bank 208, tells the return reader where its fields lie and
 * translates the bank's codes; CNAB 400 is refused by throwing. A batch runs from the header
 * through one GerarRegistroTransacao240 call per title to the trailer. The title calls advance
 * QtdRegsLote and ValorTotalLote, which the trailer writes out and then clears, so the titles must
 * come before it. Code lookups in both directions search the same two lists, one shared with
 * CrediSIS and one local.
 */
#include "payments/boleto/banks/REZoBancoBTGPactual.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

const char* const kSemCNAB400BTG = "Não permitido para o layout CNAB400 deste banco.";

// The return codes the bank gives without a text of its own (its others
// are those CrediSIS gives too); codes 62 and 63 share a kind, which gives
// back "63".
const TOcorrenciaBanco kOcorrenciasSemTextoBTG[] = {
    {7, 238, ""},   {8, 236, ""},   {33, 94, ""},   {34, 131, ""},  {35, 174, ""},  {36, 144, ""},
    {37, 184, ""},  {38, 111, ""},  {39, 183, ""},  {40, 108, ""},  {41, 93, ""},   {42, 161, ""},
    {43, 112, ""},  {45, 132, ""},  {46, 226, ""},  {47, 224, ""},  {48, 141, ""},  {49, 280, ""},
    {51, 282, ""},  {52, 281, ""},  {53, 283, ""},  {54, 129, ""},  {55, 325, ""},  {56, 326, ""},
    {57, 229, ""},  {58, 110, ""},  {59, 327, ""},  {60, 239, ""},  {61, 300, ""},  {63, 289, ""},
    {62, 289, ""},  {64, 323, ""},  {65, 324, ""},
};

// The first entry `igual` accepts, the shared list first.
template <class F>
const TOcorrenciaBanco* OcorrenciaBTG(F igual) {
    // The order of the lists and of their entries is part of the result: where several entries
    // match, the first wins. The pointer returned is into a static table, and it is null when
    // nothing matches.
    for (const auto& o : kOcorrencias240CrediSISBTG)
        if (igual(o)) return &o;
    for (const auto& o : kOcorrenciasSemTextoBTG)
        if (igual(o)) return &o;
    return nullptr;
}

// The code is the place in this list plus one: DM, second, is "02" and BDA, last, is "33". An
// entry inserted before the end would shift the codes of those after it.
const char* const kEspeciesBTG[] = {"CH",  "DM",  "DMI", "DS",  "DSI", "DR",  "LC",  "NCC", "NCE", "NCI", "NCR",
                                    "NP",  "NPR", "TM",  "TS",  "NS",  "RC",  "FAT", "ND",  "AP",  "ME",  "PC",
                                    "NF",  "DD",  "CPR", "WAA", "DAE", "DAM", "DAU", "EC",  "CCC", "DPD", "BDA"};

std::string EspecieBTG(const std::string& especie) {
    // Case is ignored but spaces are not trimmed, so "dm" gives "02" while "DM " falls through to
    // "99".
    const std::string e = rtl::UpperCase(especie);
    for (size_t i = 0; i < std::size(kEspeciesBTG); ++i)
        if (e == kEspeciesBTG[i]) return ZN(static_cast<int64_t>(i) + 1, 2);
    return "99";
}

std::string CodigoCarteiraBTG(TREZoCaracTitulo c) {
    switch (c) {
    case tcVinculada: return "2";
    case tcCaucionada: return "3";
    case tcDescontada: return "4";
    case tcVendor: return "5";
    default: return "1";
    }
}

// The beneficiary's inscription at position 18 of the headers; "0" for one
// neither a person nor a company, so that the record keeps its length.
std::string InscricaoBTG(const TREZoCedente& c) {
    return c.GetTipoInscricao() == pFisica ? "1" : c.GetTipoInscricao() == pJuridica ? "2" : "0";
}

}  // namespace

TREZoBancoBTGPactual::TREZoBancoBTGPactual(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 1;
    Nome = "BTG Pactual";
    Numero = 208;
    TamanhoMaximoNossoNum = 11;
    TamanhoNumeroDocumento = 20;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    DensidadeGravacao = "01600";
    MultiplicadorFinal = 7;
    LayoutVersaoArquivo = 103;
    LayoutVersaoLote = 60;
}

void TREZoBancoBTGPactual::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    // The amount must go back to zero with the base counters, or the next batch's trailer would
    // include the titles of the last one.
    ValorTotalLote = rtl::Currency();
}

// Weights 2 to 7 over carteira and number: "P" for remainder 1.
std::string TREZoBancoBTGPactual::GetDigitoCalculado() {
    // With remainder 1, 11 - 1 gives 10, which does not fit the single position.
    return CalcDigito.ModuloFinal() == 1 ? "P" : std::to_string(CalcDigito.DigitoFinal());
}

std::string TREZoBancoBTGPactual::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // 4 + 2 + 11 + 7 + 1 characters make the 25 of the free field: agency 0050, carteira 21,
    // number 12345 and account 1234567 give 0050 21 00000012345 1234567 0, without the spaces. A
    // longer account is cut to its last seven characters first.
    return CampoLivreConferido(ZT(c.GetAgencia(), 4) + ZN(Inteiro(t.GetCarteira()), 2) + ZT(t.GetNossoNumero(), 11) +
                                   ZT(rtl::RightStr(c.GetConta(), 7), 7) + "0",
                               t);
}

// The same column at which segment P carries the number: 17 characters of prefix, then 5 + 1 + 12
// + 1 + 1 before it.
int TREZoBancoBTGPactual::GetPosicaoNossoNumeroRetorno() { return 38; }
// Segment T's 058 is the kind of wallet (1 for simple), which the engine
// reads as the title's characteristic, and no wallet: the two characters
// of 058-059 made a wallet of it and the document's first character, which
// no boleto has. The document number is the fifteen of 059-073, where the
// segment's due date follows (twenty took the due date into it).
int TREZoBancoBTGPactual::GetPosicaoCarteiraRetorno() { return 58; }
int TREZoBancoBTGPactual::GetTamanhoCarteiraRetorno() { return 0; }
std::string TREZoBancoBTGPactual::LerNumeroDocumentoRetorno(const std::string& linha) { return Sub(linha, 59, 73); }

// The occurrence date of a segment U, or its credit date when the bank
// leaves the occurrence date empty.
std::string TREZoBancoBTGPactual::LerDataRetorno(const std::string& linha) {
    const std::string dia = rtl::Trim(Sub(linha, 158, 159));
    // The day alone decides, blank or "00" meaning an empty occurrence date. The eight digits are
    // then split with slashes, 20052024 becoming 20/05/2024; if the credit date is zeros as well,
    // the result is 00/00/0000.
    const int de = dia.empty() || dia == "00" ? 138 : 158;
    return Sub(linha, de, de + 1) + "/" + Sub(linha, de + 2, de + 3) + "/" + Sub(linha, de + 4, de + 7);
}

// Neither digit is checked for this bank, so an empty or unusual one does not stop a boleto here.
void TREZoBancoBTGPactual::ValidarDigitoAgencia() {}
void TREZoBancoBTGPactual::ValidarDigitoConta() {}

std::string TREZoBancoBTGPactual::MontarCampoNossoNumero(TREZoTitulo& t) {
    return ZN(Inteiro(t.GetCarteira()), 3) + "/" + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoBTGPactual::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return rtl::RightStr(c.GetAgencia(), 4) + "/" + c.CodigoCedente;
}

// ---- CNAB 240 ------------------------------------------------------------------------------

std::string TREZoBancoBTGPactual::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    // The clock is read once so that the file's date and time and the batch's date agree even
    // around midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    const std::string tipo = InscricaoBTG(c);
    TRegistroCNAB a(240);
    a.L("208").L("0000").L("0").Brancos(9).L(tipo).L(DigitosZT(c.GetCNPJCPF(), 14)).X(c.Convenio, 20);
    a.ZT(c.GetAgencia(), 5).X(c.AgenciaDigito, 1).L(DigitosZT(c.GetConta(), 12)).X(c.ContaDigito, 1).Brancos(1);
    a.X(c.Nome, 30).X("BANCO BTG PACTUAL S.A.", 30).Brancos(10).L("1").Data(agora, true);
    a.L(rtl::FormatDateTime("hhnnss", agora)).Z(numeroRemessa, 6).Z(LayoutVersaoArquivo, 3);
    a.ZT(DensidadeGravacao, 5).Brancos(69);
    TRegistroCNAB l(240);
    l.L("208").L("0001").L("1").L("R").L("01").Brancos(2).Z(LayoutVersaoLote, 3).Brancos(1).L(tipo);
    l.L(DigitosZT(c.GetCNPJCPF(), 15)).X(c.Convenio, 20).ZT(c.GetAgencia(), 5).ZT(c.AgenciaDigito, 1, ' ');
    l.L(DigitosZT(c.GetConta(), 12)).ZT(c.ContaDigito, 1, ' ').ZT(c.DigitoVerificadorAgenciaConta, 1, ' ');
    l.X(c.Nome, 30).Brancos(80).L("00000000").Data(agora, true).L("00000000").Brancos(33);
    // File header and batch header go back as one text of two 240-character records, with no line
    // break after the second.
    return a.Texto() + "\r\n" + l.Texto();
}

std::string TREZoBancoBTGPactual::MontarMensagens(const TREZoTitulo& t, int de, int ate) {
    const rtl::TStringList& m = t.Mensagem();
    TRegistroCNAB r(40 * (ate - de + 1));
    for (int i = de - 1; i < ate; ++i) r.X(i < m.Count() ? m[i] : std::string(), 40);
    return r.Texto();
}

// Segments P and Q, R with a fine or a message, S with more than two
// message lines; all numbered in turn through the batch.
std::string TREZoBancoBTGPactual::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string nn = t.GetNossoNumero();
    const std::string movimento = CodigoDoTipo(kMovimentos240CitiBTG, t.OcorrenciaOriginal.Tipo, "01");
    // Days from the due date to the given one, in n digits: a due date of 20 May and a limit of 30
    // May give "010" for three digits. The text is the error for a count too long for the field.
    auto dias = [&](rtl::TDateTime ate, int n, const char* oque) {
        return ContagemEm(rtl::DaysBetween(venc, ate), n, "[" + nn + "] Dias de " + oque + " excedem o campo");
    };
    std::string desconto = "0", dataDesconto = "00000000";
    if (t.ValorDesconto > rtl::Currency()) {
        if (t.DataDesconto > 0) {
            desconto = t.TipoDesconto == 2 ? "2" : "1";
            dataDesconto = DataCNAB(t.DataDesconto, true);
        } else {
            // A discount without a date takes code 3 and keeps the zero date; with a date the code
            // is 1 or 2 after TipoDesconto.
            desconto = "3";
        }
    }
    const bool protesto = t.GetDataProtesto() > venc;
    std::string diasBaixa = "   ";
    // The later of the two dates counts, so one left at zero gives way to the other. The days are
    // written for movement 01 alone; otherwise the field stays three blanks.
    const rtl::TDateTime limite = std::max(t.DataLimitePagamento, t.DataBaixa);
    if (movimento == "01" && limite > venc) diasBaixa = dias(limite, 3, "baixa");
    const bool multa = t.PercentualMulta > 0;
    const int linhas = t.Mensagem().Count();

    // The segments' bodies from position 18 on: every check is done before
    // the batch numbers anything.
    std::vector<std::pair<const char*, std::string>> corpos;
    // 240 less the 17 characters of the common prefix added in the last loop: 3 + 4 + 1 + 5 + 1 +
    // 1 + 2.
    TRegistroCNAB p(223);
    p.ZT(c.GetAgencia(), 5).Brancos(1).L(DigitosZT(c.GetConta(), 12)).X(c.ContaDigito, 1).Brancos(1).X(nn, 20);
    p.L(CodigoCarteiraBTG(t.CaracTitulo)).L(c.TipoCarteira == tctSimples ? "2" : "1").L(GetCodigoTipoDocumento());
    p.L(c.ResponEmissao == tbBancoEmite ? "1" : "2").L(c.IdentDistribuicao == tbBancoDistribui ? "1" : "2");
    p.X(t.NumeroDocumento, 15).Data(venc, true).L(CentavosNoCampo(t.GetValorDocumento(), 15, t, "documento"));
    p.L("00000").Brancos(1).L(EspecieBTG(t.EspecieDoc)).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true);
    p.ZT(rtl::Trim(t.GetCodigoMora()), 1, ' ');
    p.Data(t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? t.DataMoraJuros : 0, true);
    p.L(CemVezesNoCampo(t.ValorMoraJuros, 15, t, "juros")).L(desconto).L(dataDesconto);
    p.L(CentavosNoCampo(t.ValorDesconto, 15, t, "desconto")).L(CentavosNoCampo(t.ValorIOF, 15, t, "IOF"));
    p.L(CentavosNoCampo(t.ValorAbatimento, 15, t, "abatimento"));
    p.X(rtl::Trim(t.SeuNumero).empty() ? t.NumeroDocumento : t.SeuNumero, 25).L(protesto ? "1" : "3");
    p.L(protesto ? dias(t.GetDataProtesto(), 2, "protesto") : "00").L(t.DataBaixa > venc && t.DataBaixa > 0 ? "1" : "2");
    p.L(diasBaixa).L("09").Zeros(10).Brancos(1);
    corpos.emplace_back("P", std::move(p.Texto()));

    // Padded to eight digits so that the cuts of five and three below stay in range, even for an
    // empty CEP: 88000-100 becomes 88000 and 100.
    const std::string cep = ZT(rtl::SomenteNumeros(s.CEP), 8);
    const std::string endereco =
        EnderecoNoCampo(rtl::Trim(s.Logradouro), rtl::Trim(s.Numero).empty() ? std::string() : ", " + s.Numero, 40);
    // An empty document and one of zeros both mean no guarantor, and the type is then written as
    // 0.
    const bool semAvalista = InteiroDeDigitos(av.CNPJCPF) == 0;
    TRegistroCNAB q(223);
    q.L(TipoPessoa240(s.Pessoa)).L(DigitosZT(s.CNPJCPF, 15)).X(s.NomeSacado, 40).X(rtl::Trim(endereco), 40);
    q.X(s.Bairro, 15).L(cep.substr(0, 5)).L(cep.substr(5, 3)).X(s.Cidade, 15).X(s.UF, 2);
    q.L(semAvalista ? "0" : TipoPessoa240(av.Pessoa)).L(DigitosZT(av.CNPJCPF, 15)).X(av.NomeAvalista, 40);
    q.L("000").Zeros(20).Brancos(8);
    corpos.emplace_back("Q", std::move(q.Texto()));

    if (multa || linhas > 0) {
        TRegistroCNAB r(223);
        r.L("0").Zeros(23).L("0").Zeros(23).L(multa ? (t.MultaValorFixo ? "1" : "2") : "0");
        r.Data(multa ? t.DataMulta : 0, true).L(CemVezesNoCampo(t.PercentualMulta, 15, t, "multa")).Brancos(10);
        r.L(MontarMensagens(t, 1, 2)).Brancos(20).Zeros(8).L("000").L("00000").Brancos(1).Zeros(12).Brancos(2);
        r.L("0").Brancos(9);
        corpos.emplace_back("R", std::move(r.Texto()));
    }
    if (linhas > 2) corpos.emplace_back("S", "2" + MontarMensagens(t, 3, 7) + std::string(22, ' '));

    std::string registros;
    for (const auto& [letra, corpo] : corpos) {
        TRegistroCNAB r(240);
        // The counter runs on across titles: if the first title has P and Q, numbered 1 and 2, the
        // next one's P is 3.
        r.L("208").L("0001").L("3").Z(++QtdRegsLote, 5).L(letra).Brancos(1).L(movimento).L(corpo);
        if (!registros.empty()) registros += "\r\n";
        registros += r.Texto();
    }
    // Added last, so a title whose checks throw leaves the batch total as it was.
    ValorTotalLote += t.GetValorDocumento();
    return registros;
}

std::string TREZoBancoBTGPactual::GerarRegistroTrailler240(TListaRegistros&) {
    // The destructor clears the counters on leaving the method, even by an exception. The returned
    // text is built before locals are destroyed, so the trailer still sees the full count and
    // total.
    struct Zerar {
        TREZoBancoBTGPactual& l;
        ~Zerar() { l.ZerarContadoresLote(); }
    } zerar{*this};
    return Trailers240ComTotal("208", QtdRegsLote, 0, ValorTotalLote);
}

void TREZoBancoBTGPactual::GerarRegistroHeader400(int, TListaRegistros&) { throw rtl::Exception(kSemCNAB400BTG); }
void TREZoBancoBTGPactual::LerRetorno400(const TLinhasRetorno&) { throw rtl::Exception(kSemCNAB400BTG); }

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoBTGPactual::CodOcorrenciaToTipo(int codigo) {
    // Zero and negative codes mean no occurrence, while a positive code found in neither list
    // counts as another occurrence.
    if (codigo < 1) return oc::toTipoOcorrenciaNenhum;
    const TOcorrenciaBanco* o = OcorrenciaBTG([codigo](const TOcorrenciaBanco& e) { return e.codigo == codigo; });
    return o ? o->tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoBTGPactual::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    const TOcorrenciaBanco* o = OcorrenciaBTG([tipo](const TOcorrenciaBanco& e) { return e.tipo == tipo; });
    return o ? ZN(o->codigo, 2) : std::string();
}

std::string TREZoBancoBTGPactual::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const TOcorrenciaBanco* o = OcorrenciaBTG([tipo](const TOcorrenciaBanco& e) { return e.tipo == tipo; });
    // Entries of the local list have empty texts, so a kind found there gives the same empty
    // description as an unknown one.
    return o ? o->texto : "";
}

// The bank's reasons follow the common CNAB 240 tables; its own last
// rejection reason is 99.
std::string TREZoBancoBTGPactual::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    if (Em(tipo, {100, 202, 246, 247})) {
        // Reason 90 bypasses the common table on purpose of this expression and ends as "90-Outros
        // motivos", as does any reason without a text, under its own number.
        const char* t = motivo == 99    ? "99-Rejeição da alteração do número do título dado pelo Beneficiário"
                        : motivo == 90 ? nullptr
                                       : BuscarTexto(kMotivosRejeicao240, motivo);
        return t ? t : ZN(motivo, 2) + "-Outros motivos";
    }
    const char* t = nullptr;
    // The kinds here and the one below do not overlap, so the second lookup cannot replace the
    // first. Unlike the rejections above, a reason without a text gives an empty string.
    if (Em(tipo, {113, 205, 211})) t = BuscarTexto(kMotivosLiquidacaoBaixa240, motivo);
    if (tipo == 173) t = BuscarTexto(kMotivosTarifasCobranca, motivo);
    return t ? t : "";
}

}  // namespace quarv::boleto
