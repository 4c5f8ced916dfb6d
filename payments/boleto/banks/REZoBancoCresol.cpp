/*
 * Writes the CNAB 240 segments of bank 133 and reads its CNAB 240 return, leaving the rest to the
 * base layout it derives from. A title becomes segments P and Q, plus R when it has a further
 * discount or a fine; the return goes the other way, header first, then pairs of segments T and U.
 * The running count QtdRegsLote numbers the segments, so they must be started in the order in
 * which they are written. Composing also changes the title, storing the payer's kind and a missing
 * interest code.
 */
#include "payments/boleto/banks/REZoBancoCresol.h"

#include <algorithm>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// A type without a row is sent as "01", the request to register the title, so a new instruction
// needs its row here.
const TTipoCodigo kMovimentosCresol[] = {{1, "02"}, {3, "04"}, {4, "05"}, {7, "06"}, {9, "09"}, {11, "10"}, {12, "11"}};

// The comparison is exact, capitals included: "DM" gives "02", but "dm" or an unknown species
// gives "99".
const char* EspecieCresol(const std::string& especie) {
    static const char* const kEspecies[][2] = {{"CH", "01"}, {"DM", "02"}, {"DMI", "02"}, {"DS", "04"},
                                               {"DSI", "04"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"},
                                               {"RC", "17"}, {"ND", "19"}, {"BDP", "32"}};
    for (const auto& k : kEspecies)
        if (especie == k[0]) return k[1];
    return "99";
}

const char* EmissaoCresol(TREZoResponEmissao r) {
    switch (r) {
    case tbBancoEmite: return "1";
    case tbBancoReemite: return "3";
    case tbBancoNaoReemite: return "4";
    default: return "2";   // the beneficiary issues (and a pre-issued title)
    }
}

// A date field of a segment: ddmmyyyy when `sim` and the date is set, else zeros.
std::string DataOuZerosCresol(bool sim, rtl::TDateTime d) { return sim && d > 0 ? DataCNAB(d, true) : "00000000"; }

// A date of a CNAB 240 return: "00000000" leaves the field alone, text that
// is no date stores none.
void LerDataCresol(rtl::TDateTime& campo, std::string_view l, int de) {
    const std::string_view d = Campo(l, de, de + 7);
    if (d == "00000000") return;
    campo = LerDataCNAB(d, false);
}

}  // namespace

// The fields belong to the base class, so they are set here after its constructor has run. Numero
// is written at the start of each segment and is also the code a return header must carry.
TREZoBancoCresol::TREZoBancoCresol(TREZoBanco* banco) : TREZoBancoCresolSCRS(banco) {
    Nome = "Cresol";
    Numero = 133;
    Digito = 3;
    CodigosMoraAceitos = "012";
    NumeroCorrespondente = 0;
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
}

// Segment R can be written for a discount alone; it then carries "1" with a zero fine.
std::string TREZoBancoCresol::GetCodigoMulta(TREZoTitulo& t) { return t.PercentualMulta > 0 ? "2" : "1"; }

// Segment T's number is the eleven digits of 046-056 (its check digit at
// 057), where segment P writes them after eight zeros: eleven from 038
// took the zeros and the number's first three digits.
int TREZoBancoCresol::GetPosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 46 : 71; }

// The hyphen is for print. GerarRegistroTransacao240 strips it, so that eleven digits and the
// check digit fill its twelve columns.
std::string TREZoBancoCresol::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// The base headers under the cooperative's full name; the layout's name comes back in any case.
std::string TREZoBancoCresol::GerarRegistroHeader240(int numeroRemessa) {
    // The old name is copied before Nome changes and put back by the destructor, so it returns
    // even when the base method throws. The guard must therefore be declared ahead of the
    // assignment.
    struct TNomeDeVolta {
        std::string& nome;
        std::string antes;
        ~TNomeDeVolta() { nome = antes; }
    } volta{Nome, Nome};
    Nome = "CRESOL CONFEDERAÇÃO";
    return TREZoBancoCresolSCRS::GerarRegistroHeader240(numeroRemessa);
}

std::string TREZoBancoCresol::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    TREZoSacado& s = t.Sacado();
    const std::string nn = t.GetNossoNumero();
    // An empty number counts as zeros too. Such a title goes out with twelve zeros and no check
    // digit.
    const bool zeros = nn.find_first_not_of('0') == std::string::npos;
    std::string campoNN = zeros ? nn : MontarCampoNossoNumero(t);
    campoNN.erase(std::remove(campoNN.begin(), campoNN.end(), '-'), campoNN.end());
    const std::string movimento = CodigoDoTipo(kMovimentosCresol, t.OcorrenciaOriginal.Tipo, "01");
    const std::string documentoSacado = rtl::SomenteNumeros(s.CNPJCPF);
    // Eleven digits or fewer make a natural person, so a payer with no document is one as well.
    // The result replaces whatever the caller had set.
    s.Pessoa = documentoSacado.size() < 12 ? pFisica : pJuridica;
    const bool protesto = t.CodigoNegativacao == 1 || t.CodigoNegativacao == 2 || t.TipoDiasProtesto <= 1;
    // Three columns: ten days give "1" + "10", no protest gives "300". The count has two columns,
    // so 99 is the highest that fits.
    const std::string dias = protesto && t.GetDiasDeProtesto() > 0
                                 ? "1" + ContagemEm(t.GetDiasDeProtesto(), 2, MensagemDiasExcedidos(nn, "protesto"))
                                 : "300";
    // An interest value without a code takes it from CodigoMoraJuros: 0 becomes "1" (amount per
    // day) and 1 becomes "2" (monthly rate). This runs before the first segment is started, so a
    // title refused here does not use up a sequence number.
    if (t.GetCodigoMora().empty() && t.ValorMoraJuros > 0) {
        if (t.CodigoMoraJuros == 0)
            t.SetCodigoMora("1");
        else if (t.CodigoMoraJuros == 1)
            t.SetCodigoMora("2");
        else
            throw rtl::Exception("Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !");
    }
    const bool juros = t.ValorMoraJuros > 0;
    // Builds the 17 columns common to all segments. Each call advances QtdRegsLote, so it must be
    // called once per segment actually written; a spare call would leave a gap in the numbering.
    auto inicio = [&](const char* segmento) {
        TRegistroCNAB r(240);
        r.Z(Numero, 3).L("0001").L("3");
        r.L(ContagemEm(++QtdRegsLote, 5, "Quantidade de registros do lote excede o máximo permitido"));
        r.L(segmento).Brancos(1).L(movimento);
        return r;
    };
    TRegistroCNAB p = inicio("P");
    p.ZT(rtl::SomenteNumeros(c.GetAgencia()), 5).L("0").ZT(rtl::SomenteNumeros(c.GetConta()), 12);
    // The eight zeros fill 38-45 and put the number at 46-57, the position
    // GetPosicaoNossoNumeroRetorno uses for the return.
    p.L(c.ContaDigito.empty() ? "0" : c.ContaDigito.substr(0, 1)).Brancos(1).Zeros(8).ZT(campoNN, 12);
    p.L(t.GetCarteira().empty() ? " " : t.GetCarteira().substr(0, 1)).L("00").L(EmissaoCresol(c.ResponEmissao));
    p.L(t.EmissaoPeloBanco ? "1" : "2").X(t.NumeroDocumento, 15).Data(t.GetVencimento(), true);
    p.Valor(t.GetValorDocumento(), 15).Zeros(5).Brancos(1).X(EspecieCresol(t.EspecieDoc), 2);
    p.L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true);
    // The date depends on the interest value: a title with DataMoraJuros set but no interest sends
    // zeros.
    p.L(t.GetCodigoMora().empty() ? "0" : t.GetCodigoMora().substr(0, 1)).L(DataOuZerosCresol(juros, t.DataMoraJuros));
    p.Valor(t.ValorMoraJuros, 15).X(TipoDescontoToCodigo(t.TipoDesconto), 1);
    p.L(DataOuZerosCresol(t.ValorDesconto > 0, t.DataDesconto));
    p.Valor(t.ValorDesconto > 0 ? t.ValorDesconto : rtl::Currency(), 15).Valor(t.ValorIOF, 15);
    p.Valor(t.ValorAbatimento, 15).X(t.SeuNumero, 25).L(dias).L("0").Brancos(3).L("09").Zeros(11);
    TRegistroCNAB q = inicio("Q");
    q.L(s.Pessoa == pFisica ? "1" : "2").ZT(documentoSacado, 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15).ZT(s.CEP, 8);
    // The columns for a guarantor, 154 to 209, go out empty: kind "0", a zero document and a blank
    // name.
    q.X(s.Cidade, 15).X(s.UF, 2).L("0").Zeros(15).Brancos(40).L("000").Brancos(28);
    std::string r = std::move(p.Texto()) + "\r\n" + std::move(q.Texto());
    // Segment R is optional, so a title adds two or three records to the batch. Line breaks go
    // between segments and none follows the last.
    if (t.TipoDesconto2 != 0 || t.TipoDesconto3 != 0 || t.PercentualMulta > 0) {
        TRegistroCNAB g = inicio("R");
        g.X(TipoDescontoToCodigo(t.TipoDesconto2), 1).L(DataOuZerosCresol(t.TipoDesconto2 != 0, t.DataDesconto2));
        g.Valor(t.TipoDesconto2 != 0 && t.ValorDesconto2 > 0 ? t.ValorDesconto2 : rtl::Currency(), 15);
        g.X(TipoDescontoToCodigo(t.TipoDesconto3), 1).L(DataOuZerosCresol(t.TipoDesconto3 != 0, t.DataDesconto3));
        g.Valor(t.TipoDesconto3 != 0 && t.ValorDesconto3 > 0 ? t.ValorDesconto3 : rtl::Currency(), 15);
        g.L(GetCodigoMulta(t)).L(FormatarDataMulta(t, "ddmmyyyy"));
        g.Valor(t.PercentualMulta > 0 ? t.PercentualMulta : rtl::Currency(), 15).Brancos(110).Zeros(16).Brancos(1).Zeros(12);
        g.Brancos(2).L("0").Brancos(9);
        r += "\r\n" + std::move(g.Texto());
    }
    return r;
}

void TREZoBancoCresol::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas[0];
    // Text that is not a number becomes -1, which never equals Numero, so it is refused in the
    // same way as another bank's file.
    if (NumeroOu(Campo(h, 1, 3), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    b.DataArquivo = LerDataCNAB(Campo(h, 144, 151), false);
    b.NumeroArquivo = NumeroOu(Campo(h, 158, 163), 0);
    const std::string nome = rtl::Trim(DeLatin1(Campo(h, 73, 102)));
    // A CNPJ fills all 14 columns from 19; a CPF sits in the last 11, so reading starts at 22 to
    // leave out the zeros in front.
    const std::string documento = rtl::SomenteNumeros(Campo(h, 18, 18) == "2" ? Campo(h, 19, 32) : Campo(h, 22, 32));
    const std::string convenio = rtl::Trim(Campo(h, 33, 52));
    // Agency and account are passed empty, leaving the document as the value to compare. The check
    // stands before the beneficiary is overwritten and the list cleared, so a file refused here
    // leaves both as they were.
    ValidarDadosRetorno({}, {}, documento, false);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.SetCNPJCPF(documento);
        c.Convenio = convenio;
        c.SetAgencia(rtl::Trim(Campo(h, 53, 57)));
        c.AgenciaDigito = rtl::Trim(Campo(h, 58, 58));
        c.SetConta(rtl::Trim(Campo(h, 59, 70)));
        c.ContaDigito = rtl::Trim(Campo(h, 71, 71));
        c.SetTipoInscricao(Campo(h, 18, 18) == "1" ? pFisica : pJuridica);
    }
    b.ListadeBoletos.clear();
    LerSegmentosTU(
        b, linhas,
        [&](TREZoTitulo& t, std::string_view l) {
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            DeLatin1(Campo(l, 59, 58 + TamanhoNumeroDocumento), t.NumeroDocumento);
            // 058 is the kind of wallet, no wallet (039-040 is inside the
            // zeros before the number): the title is known by its number.
            static const TREZoCaracTitulo kCarac[] = {tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor};
            const int carac = rtl::StrToInt(std::string(Campo(l, 58, 58)));
            // Codes 1 to 5 index the table from 0; any other digit leaves the title's value alone.
            if (carac >= 1 && carac <= 5) t.CaracTitulo = kCarac[carac - 1];
            const rtl::TDateTime venc = LerDataCNAB(Campo(l, 74, 81), false);
            if (Campo(l, 74, 81) != "00000000") t.SetVencimento(venc);
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            t.SetNossoNumero(LerNossoNumeroRetorno(std::string(l)));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            // The type must be set before the reasons are read, because each description is looked
            // up by type and reason together.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            // Five slots of two columns, 214 to 223. Blank and "00" slots are skipped without
            // ending the loop, so a reason behind a gap is still read.
            for (int p = 214; p <= 222; p += 2) {
                const std::string m(Campo(l, p, p + 1));
                if (rtl::Trim(m).empty() || m == "00") continue;
                t.MotivoRejeicaoComando().Add(m);
                t.DescricaoMotivoRejeicaoComando().Add(
                    CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(m, 0)));
            }
        },
        [&](TREZoTitulo& t, std::string_view l) {
            // The column counts centavos, and Scale / 100 turns them into the currency's raw
            // units: 50 becomes half of Scale, that is 0,50.
            t.ValorMoraJuros = rtl::Currency::FromRaw(LerNumeroCNAB(Campo(l, 18, 32)) * (rtl::Currency::Scale / 100));
            t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t.ValorIOF = LerValorCNAB(Campo(l, 63, 77));
            // What the payer paid (078-092), at which a title paid short is settled.
            t.ValorRecebido = t.ValorPago = LerValorLiquidacao(t, Campo(l, 78, 92));
            t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
            t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
            LerDataCresol(t.DataOcorrencia, l, 138);
            LerDataCresol(t.DataCredito, l, 146);
        });
}

}  // namespace quarv::boleto
