// The reply of a CliSiTef dialogue: how the values the library hands back
// are stored and what each field code means for the reply model.
#include <algorithm>

#include "payments/tef/CliSiTef.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

// Codes 608 to 610 stay out of the set: the totals 609 and 610 are kept under sequence 0, where a
// later value replaces the earlier one.
bool CodigoRepetido(int c) { return c == 141 || c == 142 || (c >= 600 && c <= 607) || (c >= 611 && c <= 624); }

// The receipt text as lines: CR LF, a lone CR and a lone LF are each one break.
std::vector<std::string> LinhasComprovante(const std::string& texto) {
    // A text of blanks alone is kept as one line, unsplit, and an empty text gives no line. The
    // difference matters because ConteudoToProperty counts the lines to decide on Confirmar.
    if (rtl::Trim(texto).empty()) return texto.empty() ? std::vector<std::string>{} : std::vector<std::string>{texto};
    std::vector<std::string> linhas(1);
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            linhas.emplace_back();
        } else {
            linhas.back() += c;
        }
    }
    // A break at the end of the text opens one empty line, which is dropped here. Just one goes:
    // "a\n\n" gives "a" and an empty line, so blank lines that belong to the receipt stay.
    if (linhas.back().empty()) linhas.pop_back();
    return linhas;
}

// Blank or unreadable text counts as 0, so a value too short for the piece cut from it raises no
// error.
int NumeroDe(const std::string& s) { return rtl::StrToIntDef(rtl::Trim(s), 0); }

}  // namespace

// The marks must go together with the content. If they stayed, the first repeating value of the
// next dialogue would be stored after a gap, and readers that start from sequence 1 would miss it.
void TREZoTEFDRespCliSiTef::Clear() {
    proximaSequencia_.clear();
    TREZoTEFDResp::Clear();
}

// The copied content may hold any number of repeating values, so the old marks no longer fit. The
// next write of each such code searches again. The base Assign ends in ConteudoToProperty, which
// as a virtual call runs the mapping of this class.
void TREZoTEFDRespCliSiTef::Assign(const TREZoTEFResp& Source) {
    proximaSequencia_.clear();
    TREZoTEFDResp::Assign(Source);
}

// The value is escaped before it is stored, and ConteudoToProperty reads it back with AsBinary.
// Receipt texts with line breaks can therefore live in a content of one line per field.
void TREZoTEFDRespCliSiTef::GravaInformacao(int Identificacao, const std::string& Informacao) {
    const std::string escapado = rtl::EscaparBytes(Informacao);
    if (!CodigoRepetido(Identificacao)) {
        conteudo_.GravaInformacao(Identificacao, 0, escapado);
        return;
    }
    // Sequences are only ever filled, never emptied, until the reply is
    // cleared or replaced (which forget these marks): after the first value
    // of a code the next free sequence is known without reading the content.
    auto marca = proximaSequencia_.find(Identificacao);
    if (marca == proximaSequencia_.end()) {
        // The search matters when the content was filled by another way than this method, as after
        // Assign. A missing field reads as one space, so the trimmed text is empty at the first
        // free sequence and the loop ends there.
        int livre = 1;
        while (!rtl::Trim(conteudo_.LeInformacao(Identificacao, livre).AsString()).empty()) ++livre;
        marca = proximaSequencia_.emplace(Identificacao, livre).first;
    }
    int& proxima = marca->second;
    conteudo_.GravaInformacao(Identificacao, proxima, escapado);
    // The mark moves on only after a value that fills its sequence. After a blank one the next
    // value of the code is written to the same sequence, just as a search from 1 would choose.
    if (!rtl::Trim(Informacao).empty()) ++proxima;
}

// Runs in two stages: one pass over the lines sets the plain properties, then the properties that
// depend on several lines are derived. A property whose line is absent keeps its value, so a
// reused reply needs Clear before new content.
void TREZoTEFDRespCliSiTef::ConteudoToProperty() {
    // The total is a sum of several fields and the flags are only ever set to true below, so both
    // start afresh. Without this a second run over the same content would add the amounts twice.
    ValorTotal = 0;
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    Debito = Credito = Voucher = Digitado = false;

    const std::vector<std::string> linhas = conteudo_.Conteudo();
    // The loop uses its own line object. LeInformacao reparses the one inside conteudo_, so v
    // stays valid while case 607 reads other fields.
    TREZoTEFLinha linha;
    for (const std::string& texto : linhas) {
        linha.SetLinha(texto);
        const rtl::TREZoInformacao& v = linha.Informacao();
        const std::string s = v.AsBinary();
        switch (linha.Identificacao()) {
        case 29: Digitado = s == "True"; break;
        case 100: {
            ModalidadePagto = s;
            // The first two characters choose the kind of card and the next two the form of
            // payment. "0203" gives 2, so Credito, and 3, so parcADM and opParcelado.
            const int tipo = NumeroDe(rtl::Copy(s, 1, 2));
            if (tipo == 1) Debito = true;
            else if (tipo == 2) Credito = true;
            else if (tipo == 3) Voucher = true;
            const int forma = NumeroDe(rtl::Copy(s, 3, 2));
            if (forma == 2) ParceladoPor = parcLoja;
            else if (forma == 3) ParceladoPor = parcADM;
            // A value of only two characters, such as "01", leaves the form at 0 and counts as
            // opAvista.
            TipoOperacao = forma == 0 ? opAvista : forma == 1 ? opPreDatado : forma == 2 || forma == 3 ? opParcelado
                                                                                                       : opOutras;
            break;
        }
        case 101: ModalidadePagtoExtenso = s; break;
        case 102: ModalidadePagtoDescrita = s; break;
        case 105:
            DataHoraTransacaoComprovante = v.AsTimeStampSQL();
            DataHoraTransacaoHost = DataHoraTransacaoLocal = DataHoraTransacaoComprovante;
            break;
        case 106: IdCarteiraDigital = s; break;
        case 107: NomeCarteiraDigital = s; break;
        case 120: Autenticacao = s; break;
        case 121: ImagemComprovante1aVia = LinhasComprovante(s); break;
        case 122: ImagemComprovante2aVia = LinhasComprovante(s); break;
        case 123: TipoTransacao = v.AsInteger(); break;
        case 130:
            // The withdrawal is part of the total: 100.00 from the internal field 899-103 and
            // 20.00 here make 120.00. TotalPago of the pending list takes it out again.
            Saque = v.AsFloat();
            ValorTotal += Saque;
            break;
        case 131: Instituicao = s; break;
        case 132: CodigoBandeiraPadrao = s; break;
        case 133: NSU_TEF = s; break;
        case 134: NSU = s; break;
        case 135: CodigoAutorizacaoTransacao = s; break;
        case 136: BIN = s; break;
        case 139: ValorEntradaCDC = v.AsFloat(); break;
        case 140: DataEntradaCDC = v.AsDate(); break;
        case 156: Rede = s; break;
        case 157: Estabelecimento = s; break;
        case 158: CodigoRedeAutorizada = s; break;
        case 161: IdPagamento = rtl::StrToInt(rtl::Trim(s)); break;
        case 501: TipoPessoa = v.AsInteger() == 0 ? 'J' : 'F'; break;
        case 502: DocumentoPessoa = s; break;
        case 504: TaxaServico = v.AsFloat(); break;
        // Both codes set the same property. The lines come in key order, so 511 prevails when both
        // are present.
        case 505:
        case 511: QtdParcelas = LimiteParcelas(v.AsInteger()); break;
        case 506: DataPreDatado = v.AsDate(); break;
        case 515: DataHoraTransacaoCancelada = v.AsDate(); break;
        case 516: NSUTransacaoCancelada = s; break;
        case 527: DataVencimento = v.AsDate(); break;
        case 584: QRCode = s; break;
        case 589: CodigoOperadoraCelular = s; break;
        case 590: NomeOperadoraCelular = s; break;
        case 591: ValorRecargaCelular = v.AsFloat(); break;
        case 592: NumeroRecargaCelular = s; break;
        case 607: {
            // The value of 607 is the number of a title and also the sequence its other fields are
            // read by: k = 2 takes 600-002, 601-002, 611-002 and so on. Title 1 empties the list,
            // so a repeated conversion does not append the titles again.
            const int k = v.AsInteger();
            if (k == 1) CorrespBancarios.Titulos.clear();
            TREZoTEFRespCB cb;
            cb.DataVencimento = conteudo_.LeInformacao(600, k).AsDate();
            cb.ValorPago = conteudo_.LeInformacao(601, k).AsFloat();
            cb.ValorOriginal = conteudo_.LeInformacao(602, k).AsFloat();
            cb.Acrescimo = conteudo_.LeInformacao(603, k).AsFloat();
            cb.Desconto = conteudo_.LeInformacao(604, k).AsFloat();
            cb.DataPagamento = conteudo_.LeInformacao(605, k).AsDate();
            cb.NSUTransacaoCB = rtl::Trim(conteudo_.LeInformacao(611, k).AsBinary());
            cb.TipoDocumento = conteudo_.LeInformacao(612, k).AsInteger();
            cb.NSUCancelamento = rtl::Trim(conteudo_.LeInformacao(623, k).AsBinary());
            cb.Documento = rtl::Trim(conteudo_.LeInformacao(624, k).AsBinary());
            CorrespBancarios.Titulos.push_back(cb);
            break;
        }
        case 609: CorrespBancarios.TotalTitulos = v.AsFloat(); break;
        case 610: CorrespBancarios.TotalTitulosNaoPago = v.AsFloat(); break;
        case 613:
            CMC7 = s;
            Cheque = rtl::Copy(s, 21, 6);
            break;
        case 626: Banco = s; break;
        case 627: Agencia = s; break;
        case 628: AgenciaDC = s; break;
        case 629: Conta = s; break;
        case 630: ContaDC = s; break;
        case 950: NFCeSAT.CNPJCredenciadora = s; break;
        case 951: NFCeSAT.Bandeira = s; break;
        case 952: NFCeSAT.Autorizacao = s; break;
        case 953: NFCeSAT.CodCredenciadora = s; break;
        case 1002: NFCeSAT.DataExpiracao = s; break;
        case 1003: NFCeSAT.DonoCartao = s; break;
        case 1190: NFCeSAT.UltimosQuatroDigitos = s; break;
        case 4029:
            // The discount lowers the total: 100.00 with 5.00 here leaves 95.00. SaldoRestante
            // relies on this when it adds Desconto back.
            Desconto = v.AsFloat();
            ValorTotal -= Desconto;
            break;
        case 4153: CodigoPSP = s; break;
        case 4249: EndToEndID = s; break;
        // The internal fields of 899 arrive here, among them the base amount in sequence 103.
        // Codes other than 899 are passed over there.
        default: ProcessarTipoInterno(linha); break;
        }
    }
    // Removes the binary residue of the additions before the total is split into instalments.
    ValorTotal = rtl::SimpleRoundTo(ValorTotal, -2);

    QtdLinhasComprovante =
        static_cast<int>(std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size()));
    // This replaces whatever the internal field 899-105 set during the pass. A reply without
    // receipt lines still asks for confirmation when 899-110 holds 130.
    Confirmar = QtdLinhasComprovante > 0 || conteudo_.LeInformacao(899, 110).AsInteger() == 130;
    Sucesso = !NSU_TEF.empty() || Confirmar;

    Parcelas.clear();
    if (QtdParcelas > 0) {
        // The rounded share goes to all but the last instalment, which takes the remainder so that
        // the sum matches: 100.00 in 3 gives 33.33, 33.33 and 100.00 - 66.66 = 33.34.
        const double parte = rtl::RoundABNT(ValorTotal / QtdParcelas, 2);
        double dadas = 0;
        for (int i = 1; i <= QtdParcelas; ++i) {
            TREZoTEFRespParcela p;
            if (i == 1) {
                p.Vencimento = conteudo_.LeInformacao(140, 1).AsDate();
                p.Valor = conteudo_.LeInformacao(524, 1).AsFloat();
            } else {
                p.Vencimento = conteudo_.LeInformacao(140, i).AsDate();
                // The days are added only to a known date. Added to a missing one, 30 days would
                // give 30, which passes for a date and defeats the fallback below.
                if (p.Vencimento > 0) p.Vencimento += conteudo_.LeInformacao(508, i).AsInteger();
                p.Valor = conteudo_.LeInformacao(525, i).AsFloat();
            }
            p.NSUParcela = NSU;
            // Without a date the instalments fall due every 30 days from the host's date: the
            // second after 60 days.
            if (p.Vencimento <= 0) p.Vencimento = DataHoraTransacaoHost + 30.0 * i;
            if (p.Valor <= 0) {
                if (i == QtdParcelas) {
                    p.Valor = rtl::SimpleRoundTo(ValorTotal - dadas, -2);
                } else {
                    p.Valor = parte;
                    dadas += parte;
                }
            }
            Parcelas.push_back(p);
        }
    }
}

}  // namespace quarv::tef
