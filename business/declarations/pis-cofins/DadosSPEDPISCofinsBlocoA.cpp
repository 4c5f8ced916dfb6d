// Block A of the EFD-Contribuições file, per establishment (the head office,
// then each branch database): the services taken, booked as purchases of a
// service note (A100 with A120 and A170), and the service notes of the notes
// register (A100 with A110, A111 and A170). The layout knows only regular and
// cancelled documents: a denied or disabled number is not a document and is
// left out; a note that goes with a fiscal coupon is listed as regular with
// no values (its revenue is the coupon's).
#include <cctype>
#include <vector>

#include "common/Funcoes.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_A.h"
#include "business/declarations/pis-cofins/CamposEFD.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"
#include "common/Parametro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::efdcampos;

namespace quarv {

// Named: the folder is compiled in batches, beside block C's own readings.
namespace bloco_a {

const std::string condicaoServicos = efdpc::CondicaoCompras("('03', '3A', '3B', '3E')", true);
const std::string sqlComprasServicos = efdpc::SQLCompras(condicaoServicos);
const std::string sqlItensServicos = efdpc::SQLItensCompras("R.SITUACAO = 0 and " + condicaoServicos);

// The service notes of the period; the returns to suppliers and the notes
// without payment only as the options ask (:SEM_DEVOLUCAO,
// :MOSTRAR_DOCTO_S_REC_CRED).
// Notes issued: normal, cancelled, voided or denied; one in edition or
// waiting for the authority's answer (4, 5, 6) is no document yet.
const std::string condicaoNotas =
    "coalesce(N.DATASAIDA, N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and N.MODELO in ('3A', '03', '3B', "
    "'3E') and (N.TIPO = 'S' or cast(:INCIDENCIA as char(1)) in ('0', '2')) and (:SEM_DEVOLUCAO = 0 or "
    "coalesce(N.NFE_FINALIDADE, 1) <> 4 or N.TIPO = 'E') and (:MOSTRAR_DOCTO_S_REC_CRED = 1 or "
    "coalesce(N.TIPO_PAGAMENTO, 0) <> 9) and N.SITUACAO in (0, 1, 2, 3)";

const std::string sqlNotas =
    "select N.ID_NOTAFISCAL, N.TIPO, N.SITUACAO, N.SERIE, N.NUMERO, N.NFE_CHAVE, N.CODIGO_DESTINATARIO, "
    "N.DATAEMISSAO, N.DATASAIDA, N.VALOR_TOTAL_NOTA, N.TIPO_PAGAMENTO, N.VALOR_DESCONTO, N.VALOR_TOTAL_SERVICOS, "
    "N.VALOR_TOTAL_PIS, N.VALOR_TOTAL_COFINS, N.VALOR_TOTAL_ISSQN, (select count(*) from ITENS_NOTAFISCAL I where "
    "I.ID_NOTAFISCAL = N.ID_NOTAFISCAL and I.CFOP in (5929, 6929)) VINC_CF, (select first 1 X.NATUREZA_BC_CREDITO "
    "from COMPRAS X where X.ID_NOTAFISCAL = N.ID_NOTAFISCAL) NATUREZA_BC_CREDITO from NOTASFISCAIS N where " +
    condicaoNotas + " order by N.ID_NOTAFISCAL";

const std::string sqlServicosNotas =
    "select S.ID_NOTAFISCAL, S.ITEM, S.COD_ITEM, S.DESCRICAO, S.INFORMACOES_ADICIONAIS, S.CFOP, S.VALOR_TOTAL, "
    "S.VALOR_DESCONTO, S.PIS_CST, S.PIS_BASECALC, S.PIS, S.VALOR_PIS, S.COFINS_CST, S.COFINS_BASECALC, S.COFINS, "
    "S.VALOR_COFINS from NOTASFISCAIS N join SERVICOS_NOTAFISCAL S on S.ID_NOTAFISCAL = N.ID_NOTAFISCAL where " +
    condicaoNotas + " order by S.ID_NOTAFISCAL, S.ITEM";

// The complementary texts (those block 0 declares in 0450).
const std::string sqlTextosNotas =
    "select NT.ID_NOTAFISCAL, NT.TEXTO from NOTASFISCAIS N join NOTASFISCAIS_TEXTOS NT on NT.ID_NOTAFISCAL = "
    "N.ID_NOTAFISCAL join TEXTOS T on T.CODIGO = NT.TEXTO where T.TIPO = 0 and " + condicaoNotas +
    " order by NT.ID_NOTAFISCAL, NT.TEXTO";

const std::string sqlProcessosNotas =
    "select P.ID_NOTAFISCAL, P.NUMERO, P.ORIGEM from NOTASFISCAIS N join NF_PROCESSOS P on P.ID_NOTAFISCAL = "
    "N.ID_NOTAFISCAL where " + condicaoNotas + " order by P.ID_NOTAFISCAL, P.NUMERO";

int Inteiro(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? 0 : f->AsInteger();
}
bool Sim(db::TIBSQL& q, const char* campo) { return Texto(q, campo) == "S"; }
Currency Reais(Currency v) { return RoundCurrHalfUp(v, 2); }

// The options of the run on a statement of the notes: a branch's notes are
// not narrowed by the head office's return and payment options.
void ParametrosNotas(db::TIBSQL& q, TDMSPEDPISCofins& dm, int Indice) {
    efdpc::Parametros(q, dm);
    if (Indice < 0) return;
    q.ParamByName("SEM_DEVOLUCAO")->SetAsInteger(0);
    q.ParamByName("MOSTRAR_DOCTO_S_REC_CRED")->SetAsInteger(1);
}

// The document situations the layout lists: 0 regular, 2 cancelled; -1 a
// number that is not a document (denied, disabled).
int SituacaoCompra(int situacao) { return situacao == 0 ? 0 : situacao == 2 || situacao == 3 ? -1 : 2; }
int SituacaoNota(int situacao) { return situacao == 1 ? 2 : situacao == 2 || situacao == 3 ? -1 : 0; }

// The PIS and COFINS fields of an A170 from the columns of its statement
// (CST, base, rate, value of each): each contribution checked against its
// base and rate, an entry's credit CSTs with the entry's nature (Natureza;
// null for an exit), the line's document named by Documento; what the
// lines add to their stored values goes to the document's totals.
using TColunas = const char* const[4];
template <class F>
void Contribuicoes(efd::TRegistroA170& i, db::TIBSQL& q, TColunas& pis, TColunas& cofins, const std::string* Natureza,
                   F&& Documento, efd::TRegistroA100& Documento100) {
    auto uma = [&](TColunas& c, const char* imposto, Currency& base, double& aliquota, Currency& valor, Currency& total) {
        const Currency b = Valor(q, c[1]), armazenada = Valor(q, c[3]);
        const double a = Numero(q, c[2]);
        if (Natureza) ExigirCredito(Texto(q, c[0]), b, a, *Natureza, imposto, Documento);
        const Currency v = ContribuicaoConferida(b, a, armazenada, imposto, Documento);
        base = b;
        aliquota = a;
        valor = v;
        total += v - armazenada;
    };
    i.CST_PIS = efd::TextoParaCstPis(Texto(q, pis[0]));
    uma(pis, "PIS", i.VL_BC_PIS, i.ALIQ_PIS, i.VL_PIS, Documento100.VL_PIS);
    i.CST_COFINS = efd::TextoParaCstCofins(Texto(q, cofins[0]));
    uma(cofins, "COFINS", i.VL_BC_COFINS, i.ALIQ_COFINS, i.VL_COFINS, Documento100.VL_COFINS);
}

class TBlocoA {
public:
    TBlocoA(TDMSPEDPISCofins& Dados, int Indice)
        : dm(Dados), indice(Indice), est(Dados.Estabelecimento(Indice)), A(Dados.SPED.Bloco_A()) {}

    void Compras() {
        dm.Progredir("Gerando registros A100: Aquisição de serviços" + dm.DescricaoFilial(indice), 0);
        db::TIBSQL *compras = nullptr, *detalhe = nullptr;
        if (!efdpc::AbrirCompras(est, dm, "A100", sqlComprasServicos, sqlItensServicos, compras, detalhe)) return;
        db::TIBSQL &c = *compras, &itens = *detalhe;
        for (; !c.Eof(); c.Next()) {
            dm.Avancar();
            const int pedido = Inteiro(c, "NUMPEDIDO");
            const int situacao = SituacaoCompra(Inteiro(c, "SITUACAO"));
            if (situacao < 0) continue;
            efd::TRegistroA100& r = NovoA100();
            r.IND_OPER = 0;
            r.IND_EMIT = 1;
            r.COD_SIT = static_cast<uint8_t>(situacao);
            r.SER = Texto(c, "SERIE");
            r.NUM_DOC = Texto(c, "NOTAFISCAL");
            while (!itens.Eof() && Inteiro(itens, "NUMPEDIDO") < pedido) itens.Next();
            // A cancelled document keeps its identification only.
            if (situacao != 0) continue;
            r.COD_PART = Texto(c, "FORNECEDOR");
            r.DT_DOC = Data(c, "DATAFATURA");
            r.DT_EXE_SERV = Data(c, "DATAENTRADA");
            const Currency total = efdpc::TotalNota(c);
            r.VL_DOC = total;
            r.IND_PGTO = Inteiro(c, "TIPO_PAGAMENTO") == 1 ? 1 : 0;
            // A discount the note total already takes is not given again.
            const bool descontoNaNota = Sim(c, "AD_DSC_TNOTA");
            const Currency desconto = Valor(c, "DESCONTO"), subtotal = Valor(c, "SUBTOTAL");
            r.VL_DESC = descontoNaNota ? Currency() : Reais(desconto);
            r.VL_PIS = Valor(c, "R50_VALOR_PIS");
            r.VL_COFINS = Valor(c, "R50_VALOR_COFINS");
            r.VL_ISS = 0;
            if (indice < 0) {
                r.VL_BC_PIS = Valor(c, "R54_BASECALC_PIS");
                r.VL_BC_COFINS = Valor(c, "R54_BASECALC_COFINS");
                r.VL_PIS_RET = Valor(c, "RET_VALOR_PIS");
                r.VL_COFINS_RET = Valor(c, "RET_VALOR_COFINS");
            }
            if (!c.FieldByName("DI_NUMERO")->IsNull()) {
                efd::TRegistroA120& i = *A.NovoRegistroA120();
                i.VL_TOT_SERV = total;
                i.VL_PIS_IMP = Valor(c, "DI_VALOR_PIS");
                i.DT_PAG_PIS = r.DT_DOC;
                i.VL_COFINS_IMP = Valor(c, "DI_VALOR_COFINS");
                i.DT_PAG_COFINS = r.DT_DOC;
                i.LOC_EXE_SERV = 0;
            }
            const std::string textoNatureza = Texto(c, "NATUREZA_BC_CREDITO");
            const uint8_t natureza = efd::TextoParaNatBcCred(textoNatureza);
            for (; !itens.Eof() && Inteiro(itens, "NUMPEDIDO") == pedido; itens.Next()) {
                efd::TRegistroA170& i = *A.NovoRegistroA170();
                const std::string produto = Texto(itens, "PRODUTO");
                const Currency valor = Valor(itens, "VALORTOTAL");
                i.NUM_ITEM = Inteiro(itens, "ITEM");
                i.COD_ITEM = produto;
                i.VL_ITEM = valor;
                if (!subtotal.IsZero() && !descontoNaNota) i.VL_DESC = Reais(valor * desconto / subtotal);
                i.NAT_BC_CRED = natureza;
                i.IND_ORIG_CRED = 0;
                Contribuicoes(i, itens, {"CST_PIS", "BASECALC_PIS", "PIS", "VALOR_PIS"},
                              {"CST_COFINS", "BASECALC_COFINS", "COFINS", "VALOR_COFINS"}, &textoNatureza,
                              [&] { return "do item " + std::to_string(i.NUM_ITEM) + " da nota fiscal " + r.NUM_DOC; },
                              r);
                i.COD_CTA = dm.ContaContabil(produto, Inteiro(itens, "CFOP"), 'E', "A170");
            }
        }
        itens.Close();
        c.Close();
    }

    void Notas(const std::string& ServicoUnificado) {
        dm.Progredir("Gerando registros A100: Notas Fiscais de Serviços" + dm.DescricaoFilial(indice), 0);
        db::TIBSQL& n = est.Consulta("A100.notas", sqlNotas);
        ParametrosNotas(n, dm, indice);
        n.ExecQuery();
        if (n.Eof()) return;
        db::TIBSQL& servicos = est.Consulta("A170.notas", sqlServicosNotas);
        db::TIBSQL& textos = est.Consulta("A110.notas", sqlTextosNotas);
        db::TIBSQL& processos = est.Consulta("A111.notas", sqlProcessosNotas);
        for (db::TIBSQL* q : {&servicos, &textos, &processos}) {
            ParametrosNotas(*q, dm, indice);
            q->ExecQuery();
        }
        // The rows of the detail statement that belong to the note.
        auto daNota = [](db::TIBSQL& q, int id, auto&& fazer) {
            while (!q.Eof() && Inteiro(q, "ID_NOTAFISCAL") < id) q.Next();
            for (; !q.Eof() && Inteiro(q, "ID_NOTAFISCAL") == id; q.Next()) fazer();
        };
        for (; !n.Eof(); n.Next()) {
            dm.Avancar();
            const int id = Inteiro(n, "ID_NOTAFISCAL");
            const int situacao = SituacaoNota(Inteiro(n, "SITUACAO"));
            if (situacao < 0) continue;
            efd::TRegistroA100& r = NovoA100();
            r.IND_OPER = Texto(n, "TIPO") == "E" ? 0 : 1;
            r.IND_EMIT = 0;
            r.COD_SIT = static_cast<uint8_t>(situacao);
            r.SER = Texto(n, "SERIE");
            r.NUM_DOC = Texto(n, "NUMERO");
            r.CHV_NFSE = Texto(n, "NFE_CHAVE");
            if (situacao != 0) continue;
            r.COD_PART = Texto(n, "CODIGO_DESTINATARIO");
            r.DT_DOC = Data(n, "DATAEMISSAO");
            r.DT_EXE_SERV = Data(n, "DATASAIDA");
            if (Inteiro(n, "VINC_CF") != 0) continue;
            r.VL_DOC = Valor(n, "VALOR_TOTAL_NOTA");
            const int pagamento = Inteiro(n, "TIPO_PAGAMENTO");
            r.IND_PGTO = static_cast<uint8_t>(pagamento == 1 ? 1 : pagamento == 2 || pagamento == 9 ? 2 : 0);
            r.VL_DESC = Valor(n, "VALOR_DESCONTO");
            r.VL_BC_PIS = r.VL_BC_COFINS = Valor(n, "VALOR_TOTAL_SERVICOS");
            r.VL_PIS = Valor(n, "VALOR_TOTAL_PIS");
            r.VL_COFINS = Valor(n, "VALOR_TOTAL_COFINS");
            r.VL_ISS = Valor(n, "VALOR_TOTAL_ISSQN");
            daNota(textos, id, [&] { A.NovoRegistroA110()->COD_INF = Texto(textos, "TEXTO"); });
            daNota(processos, id, [&] {
                efd::TRegistroA111& p = *A.NovoRegistroA111();
                p.NUM_PROC = Texto(processos, "NUMERO");
                const std::string origem = Texto(processos, "ORIGEM");
                p.IND_PROC = static_cast<uint8_t>(origem.empty() ? 0 : origem[0] == '3' ? 1 : origem[0] == '9' ? 2 : 0);
            });
            // An entry note's credits take the nature of the purchase booked from it.
            const std::string textoNatureza = Texto(n, "NATUREZA_BC_CREDITO");
            daNota(servicos, id, [&] {
                efd::TRegistroA170& i = *A.NovoRegistroA170();
                i.NUM_ITEM = Inteiro(servicos, "ITEM");
                std::string item = Texto(servicos, "COD_ITEM");
                if (indice < 0 && !ServicoUnificado.empty() && Texto(servicos, "DESCRICAO") == "[SERVICO UNIFICADO]") {
                    i.COD_ITEM = ServicoUnificado;
                    i.DESCR_COMPL = LimparTexto(Texto(servicos, "INFORMACOES_ADICIONAIS"), 256);
                } else {
                    i.COD_ITEM = item;
                }
                i.VL_ITEM = Valor(servicos, "VALOR_TOTAL");
                i.VL_DESC = Valor(servicos, "VALOR_DESCONTO");
                const bool entrada = r.IND_OPER == 0;
                i.NAT_BC_CRED = entrada ? efd::TextoParaNatBcCred(textoNatureza) : 0;
                i.IND_ORIG_CRED = 2;
                Contribuicoes(i, servicos, {"PIS_CST", "PIS_BASECALC", "PIS", "VALOR_PIS"},
                              {"COFINS_CST", "COFINS_BASECALC", "COFINS", "VALOR_COFINS"},
                              entrada ? &textoNatureza : nullptr,
                              [&] { return "do serviço " + std::to_string(i.NUM_ITEM) + " da nota fiscal " + r.NUM_DOC; },
                              r);
                i.COD_CTA = dm.ContaContabil(item, Inteiro(servicos, "CFOP"), 'S', "A170");
            });
        }
        for (db::TIBSQL* q : {&processos, &textos, &servicos, &n}) q->Close();
    }

private:
    // The establishment's A010 comes with its first document.
    efd::TRegistroA100& NovoA100() {
        if (!a010) {
            a010 = A.NovoRegistroA010();
            a010->CNPJ = DigitosCPFCNPJDoLeiaute(est.Empresa().CNPJ, "A010: CNPJ do estabelecimento", "EFD-Contribuições");
        }
        A.RegistroA001()->IND_MOV = efd::TREZoIndMov::imComDados;
        return *A.NovoRegistroA100();
    }

    TDMSPEDPISCofins& dm;
    int indice;
    TDMSPEDPISCofins& est;
    efd::TBloco_A& A;
    efd::TRegistroA010* a010 = nullptr;
};

}  // namespace bloco_a

void GerarBlocoA(TDMSPEDPISCofins& dm) {
    dm.SPED.Bloco_A().RegistroA001()->IND_MOV = efd::TREZoIndMov::imSemDados;
    std::string servicoUnificado;
    for (int i = -1; i < dm.QuantidadeFiliais(); ++i) {
        bloco_a::TBlocoA bloco(dm, i);
        bloco.Compras();
        if (i < 0)
            LerConfiguracao("efd_contribuicoes.servico_unificador.cod_item", "", true, servicoUnificado, dm.Banco());
        bloco.Notas(servicoUnificado);
        dm.RegistrarLog(i < 0 ? std::string("Bloco A (Matriz)") : "Bloco A" + dm.DescricaoFilial(i));
    }
}

}  // namespace quarv
