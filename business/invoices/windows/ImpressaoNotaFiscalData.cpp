#include "business/invoices/windows/ImpressaoNotaFiscalData.h"

#include <memory>

#include "business/invoices/windows/NotaFiscalPapel.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/JanelasRelatorio.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"

namespace quarv {

namespace {

std::string primeiro(const std::string& s) { return s.substr(0, 1); }

// One of the note's item queries, open on a read-only transaction of its own.
struct TItensTemplate {
    TItensTemplate(const std::string& sql, int id) {
        db::TIBDatabase* bd = GetBancoDados();
        transacao.SetDefaultDatabase(bd);
        consulta.SetDatabase(bd);
        consulta.SetTransaction(&transacao);
        consulta.SQL().SetText(sql);
        transacao.StartTransaction();   // transaction by hand: the items' read lasts as long as the template
        consulta.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
        consulta.Open();
    }
    ~TItensTemplate() {
        consulta.Close();
        if (transacao.InTransaction()) transacao.Commit();
    }
    db::TIBTransaction transacao;
    db::TIBQuery consulta;
};

}  // namespace

std::vector<std::pair<std::string, rtl::Variant>> VariaveisNotaFiscal(const TNotaPapel& n) {
    TParametros par;
    using rtl::Variant;
    return {
        {"Modelo", Variant(n.Modelo)},
        {"Serie", Variant(n.Serie)},
        {"Numero", Variant(n.Numero)},
        {"Tipo", Variant(primeiro(n.Tipo))},
        {"NaturezaOperacao", Variant(n.NaturezaOperacao)},
        {"Emitente_IE", Variant(par.GetInscricaoEstadual())},
        {"Emitente_CpfCnpj", Variant(par.GetCNPJCPF())},
        {"Emitente_Nome", Variant(par.GetRazaoSocial())},
        {"Emitente_Endereco", Variant(par.GetEndereco())},
        {"Emitente_Bairro", Variant(par.GetBairro())},
        {"Emitente_Cidade", Variant(par.GetCidade())},
        {"Emitente_UF", Variant(par.GetUF())},
        {"Destinatario_Nome", Variant(n.Nome)},
        {"Destinatario_CpfCnpj", Variant(n.CPFCNPJ)},
        {"Destinatario_IE", Variant(n.IE)},
        {"Destinatario_Endereco", Variant(n.Endereco)},
        {"Destinatario_Bairro", Variant(n.Bairro)},
        {"Destinatario_CEP", Variant(n.CEP)},
        {"Destinatario_Cidade", Variant(n.Cidade)},
        {"Destinatario_UF", Variant(n.UF)},
        {"DataEmissao", Variant::FromDate(n.DataEmissao)},
        {"DataSaida", Variant::FromDate(n.DataSaida)},
        {"HoraSaida", Variant::FromDate(n.HoraSaida)},
        {"BaseCalculo_ICMS", Variant(n.BaseCalcICMS)},
        {"Valor_ICMS", Variant(n.ValorICMS)},
        {"BaseCalculo_ICMSST", Variant(n.BaseCalcICMSSubst)},
        {"Valor_ICMSST", Variant(n.ValorICMSSubst)},
        {"ValorIPI", Variant(n.ValorTotalIPI)},
        {"ValorTotalProdutos", Variant(n.ValorTotalProdutos)},
        {"ValorTotalServicos", Variant(n.ValorTotalServicos)},
        {"ValorFrete", Variant(n.ValorFrete)},
        {"ValorSeguro", Variant(n.ValorSeguro)},
        {"ValorDespesas", Variant(n.DespesasAcessorias)},
        {"ValorDesconto", Variant(n.ValorDesconto)},
        {"ValorTotalNota", Variant(n.ValorTotalNota)},
        {"Transportador_Nome", Variant(n.NomeTransportador)},
        {"Frete", Variant(primeiro(rtl::IntToStr(n.FretePorConta)))},
        {"Transportador_PlacaVeiculo", Variant(n.Placa)},
        {"Transportador_UFVeiculo", Variant(n.UFPlaca)},
        {"Transportador_CpfCnpj", Variant(n.CPFCNPJTransportador)},
        {"Transportador_Endereco", Variant(n.EnderecoTransportador)},
        {"Transportador_Cidade", Variant(n.CidadeTransportador)},
        {"Transportador_UF", Variant(n.UFTransportador)},
        {"Transportador_IE", Variant(n.IETransportador)},
        {"Volumes_Quantidade", Variant(static_cast<int>(n.QuantVolumes))},
        {"Volumes_Especie", Variant(n.EspecieVolumes)},
        {"Volumes_Marca", Variant(n.MarcaVolumes)},
        {"Volumes_Numero", Variant(n.NumeroVolumes)},
        {"Volumes_PesoBruto", Variant(n.PesoBruto)},
        {"Volumes_PesoLiquido", Variant(n.PesoLiquido)},
        {"Observacoes", Variant(n.Mensagem)},
        {"InformacoesComplementares", Variant(n.DadosAdicionais)},
    };
}

void ImprimirNotaFiscalTemplate(const std::string& ArquivoTemplate, const TNotaPapel& Nota, bool Visualizar) {
    auto paginas = std::make_shared<report::TPreparedReport>();
    if (rtl::FileExists(ArquivoTemplate)) {
        report::TReport r;
        try {
            r.LoadFromFile(ArquivoTemplate);
        } catch (const std::exception& e) {
            throw rtl::Exception("Modelo de nota fiscal \"" + ArquivoTemplate +
                                 "\" não está no formato de relatório do sistema: " + e.what());
        }
        for (const auto& [nome, valor] : VariaveisNotaFiscal(Nota)) r.SetVariable(nome, valor);
        TItensTemplate produtos(SQLItensNotaPapel(), Nota.Id), servicos(SQLServicosNotaPapel(), Nota.Id);
        db::TClientDataSet parcelas;
        AdicionarCampo(parcelas, "NUM_PARCELA", db::TFieldType::ftInteger, 0, "Parcela");
        parcelas.CreateDataSet();
        r.SetDataSet("frxProdutos", &produtos.consulta);
        r.SetDataSet("frxServicos", &servicos.consulta);
        r.SetDataSet("frxParcelas", &parcelas);
        // No connection: the template's own queries cannot run.
        r.PrepareInto(*paginas);
    }
    paginas->Title = "Nota Fiscal";
    if (Visualizar) {
        TPedidoVisualizacao pedido;
        pedido.Relatorio = paginas;
        pedido.Titulo = "Nota Fiscal";
        JanelasRelatorio().Visualizar(pedido);
        return;
    }
    report::TPrintJob job;
    job.Title = "Nota Fiscal";
    if (!JanelasRelatorio().EscolherImpressora(job)) return;
    report::PrintReport(*paginas, job);
}

}  // namespace quarv
