# Writes the DACTE templates of Report/ (run by hand after a layout change: python3 gerar_modelos_dacte.py ../Report).
import sys
X0 = 7.0
def esc(s):
    return s.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
def box(l, t, w, h, rot, val, size=7, bold=False, align=None, extra=''):
    b = ' bold="true"' if bold else ''
    a = f' align="{align}"' if align else ''
    l += X0
    return (f'<rect left="{l:g}" top="{t:g}" width="{w:g}" height="{h:g}" linewidth="0.2"/>'
            f'<text left="{l+0.5:g}" top="{t+0.3:g}" width="{w-1:g}" height="2.2" font="Arial" size="5">{esc(rot)}</text>'
            f'<text left="{l+0.5:g}" top="{t+2.4:g}" width="{w-1:g}" height="{h-2.6:g}" font="Arial" size="{size}"{b}{a}{extra}>{val}</text>')
def cap(t, txt, w=196, l=0):
    return f'<rect left="{X0+l:g}" top="{t:g}" width="{w:g}" height="3.2" fill="#dddddd" linewidth="0.2"/><text left="{X0+l:g}" top="{t+0.2:g}" width="{w:g}" height="3" font="Arial" size="6" bold="true" align="center">{esc(txt)}</text>'
def party(ds, titulo, l, t, w, docfield='CNPJ'):
    out = [f'<rect left="{X0+l:g}" top="{t:g}" width="{w:g}" height="19" linewidth="0.2"/>',
           f'<text left="{X0+l+0.5:g}" top="{t+0.3:g}" width="{w-1:g}" height="2.5" font="Arial" size="5" bold="true">{esc(titulo)}</text>',
           f'<text left="{X0+l+0.5:g}" top="{t+2.7:g}" width="{w-1:g}" height="3.2" font="Arial" size="7" bold="true">[{ds}.XNome]</text>',
           f'<text left="{X0+l+0.5:g}" top="{t+6:g}" width="{w-1:g}" height="3" font="Arial" size="6">[{ds}.XLgr], [{ds}.Nro] [{ds}.XCpl] - [{ds}.XBairro]</text>',
           f'<text left="{X0+l+0.5:g}" top="{t+9:g}" width="{w-1:g}" height="3" font="Arial" size="6">[{ds}.XMun] - [{ds}.UF]   CEP: [{ds}.CEP]</text>',
           f'<text left="{X0+l+0.5:g}" top="{t+12:g}" width="{w-1:g}" height="3" font="Arial" size="6">CNPJ/CPF: [{ds}.{docfield}]   IE: [{ds}.IE]</text>',
           f'<text left="{X0+l+0.5:g}" top="{t+15:g}" width="{w-1:g}" height="3" font="Arial" size="6">FONE: [{ds}.Fone]</text>']
    return ''.join(out)

def cabecalho(os):
    doc = 'CT-e OS' if os else 'CT-e'
    titulo = ('DOCUMENTO AUXILIAR DO CONHECIMENTO DE TRANSPORTE ELETRÔNICO PARA OUTROS SERVIÇOS' if os
              else 'DOCUMENTO AUXILIAR DO CONHECIMENTO DE TRANSPORTE ELETRÔNICO')
    nome = 'DACTE OS' if os else 'DACTE'
    r = []
    r.append(f'<rect left="{X0:g}" top="0" width="85" height="30" linewidth="0.2"/>')
    r.append(f'<picture name="ImgLogo" left="{X0+1:g}" top="1" width="22" height="18" source="Parametros.LogoCarregado"/>')
    r.append(f'<text left="{X0+24:g}" top="1" width="60" height="8" font="Arial" size="9" bold="true" align="center" wordwrap="true">[Emitente.XNome]</text>')
    r.append(f'<text left="{X0+24:g}" top="9.5" width="60" height="20" font="Arial" size="6" align="center" wordwrap="true">[Emitente.XLgr], [Emitente.Nro] [Emitente.XCpl]\n[Emitente.XBairro] - [Emitente.XMun] - [Emitente.UF]\nCEP: [Emitente.CEP]   FONE: [Emitente.Fone]\nCNPJ: [Emitente.CNPJ]   IE: [Emitente.IE]</text>')
    r.append(f'<rect left="{X0+85:g}" top="0" width="46" height="15" linewidth="0.2"/>')
    r.append(f'<text left="{X0+85:g}" top="0.5" width="46" height="5" font="Arial" size="11" bold="true" align="center">{nome}</text>')
    r.append(f'<text left="{X0+86:g}" top="5.5" width="44" height="9" font="Arial" size="5" align="center" wordwrap="true">{esc(titulo)}</text>')
    r.append(box(85, 15, 46, 7, 'MODAL', "[IIF(Identificacao.modal = '01', 'RODOVIÁRIO', IIF(Identificacao.modal = '02', 'AÉREO', IIF(Identificacao.modal = '03', 'AQUAVIÁRIO', IIF(Identificacao.modal = '04', 'FERROVIÁRIO', IIF(Identificacao.modal = '05', 'DUTOVIÁRIO', 'MULTIMODAL')))))]", align='center', bold=True))
    r.append(box(85, 22, 46, 8, 'TIPO DO SERVIÇO', '[Identificacao.tpServ]', align='center'))
    r.append(f'<rect left="{X0+131:g}" top="0" width="65" height="13" linewidth="0.2"/>')
    r.append(f'<barcode name="CodigoBarras" type="code128" left="{X0+133:g}" top="1" width="61" height="11" quiet="10" text="[Identificacao.Id]"/>')
    r.append(box(131, 13, 65, 7, '[Parametros.ChaveAcesso_Descricao]', '[Identificacao.Chave]', size=6, bold=True, align='center'))
    r.append(box(131, 20, 65, 10, 'CONSULTA DE AUTENTICIDADE', "[IIF(Identificacao.URL &lt;&gt; '', 'Consulta em ' + Identificacao.URL + ' ou n', 'N')]o portal da SEFAZ autorizadora", size=5, extra=' wordwrap="true"'))
    r.append(box(0, 30, 18, 7, 'MODELO', '[Identificacao.Mod_]', align='center'))
    r.append(box(18, 30, 14, 7, 'SÉRIE', '[Identificacao.Serie]', align='center'))
    r.append(box(32, 30, 26, 7, 'NÚMERO', '[Identificacao.NCT]', align='center', bold=True))
    r.append(box(58, 30, 12, 7, 'FL', '[Page]/[TotalPages]', align='center'))
    r.append(box(70, 30, 35, 7, 'DATA E HORA DE EMISSÃO', "[FormatDateTime('dd/mm/yyyy hh:nn:ss', Identificacao.dhEmi)]", align='center'))
    r.append(box(105, 30, 26, 7, 'TIPO DO ' + ('CT-E OS' if os else 'CT-E'), '[Identificacao.TpCT]', align='center'))
    r.append(box(131, 30, 65, 7, '[Parametros.Contingencia_Descricao]', '[Parametros.Contingencia_Valor]', align='center', bold=True))
    r.append(box(0, 37, 131, 7, 'CFOP - NATUREZA DA PRESTAÇÃO', '[Identificacao.CFOP] - [Identificacao.NatOp]'))
    r.append(box(131, 37, 40, 7, 'FORMA DE PAGAMENTO' if not os else 'TOMADOR', '[Identificacao.forPag]' if not os else '[Tomador.XNome]'))
    r.append(box(171, 37, 25, 7, 'GLOBALIZADO', '[Identificacao.indGlobalizado]', align='center'))
    r.append(box(0, 44, 98, 7, 'INÍCIO DA PRESTAÇÃO', '[Identificacao.xMunIni] - [Identificacao.UFIni]'))
    r.append(box(98, 44, 98, 7, 'TÉRMINO DA PRESTAÇÃO', '[Identificacao.xMunFim] - [Identificacao.UFFim]'))
    return ''.join(r)

def marca():
    return ('<overlay height="280" name="MarcaDagua">'
            f'<text left="{X0:g}" top="80" width="196" height="120" font="Arial" size="30" bold="true" color="#bbbbbb" angle="45" align="center">[Parametros.Mensagem0]</text>'
            '</overlay>')

def rodape():
    return (f'<pagefooter height="6"><text left="{X0:g}" top="1" width="196" height="3" font="Arial" size="5" align="right">[Parametros.Sistema]</text></pagefooter>')

def dacte():
    r = ['<report title="DACTE">',
         '<!-- Documento auxiliar do CT-e (modelo 57), retrato, A4. Os conjuntos de dados são os do DACTE;',
         '     as listas de um conjunto saem por LINHAS(\'Conjunto\', \'Campo\'). -->',
         '<page size="A4" orientation="portrait" left="0" top="0" right="0" bottom="0"/>',
         marca()]
    r.append('<title height="58" name="Cabecalho">')
    r.append(f'<child name="Canhoto" height="18" visible="Parametros.PrintCanhoto = \'0\'">'
             f'<rect left="{X0:g}" top="5" width="196" height="12" linewidth="0.2"/>'
             f'<text left="{X0+0.5:g}" top="5.3" width="195" height="5" font="Arial" size="6" wordwrap="true">DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE CONTRATO DE TRANSPORTE. [Parametros.ResumoCanhoto]</text>'
             f'<text left="{X0+0.5:g}" top="11" width="120" height="5" font="Arial" size="5">NOME / RG / ASSINATURA / CARIMBO</text>'
             f'<text left="{X0+150:g}" top="11" width="45" height="5" font="Arial" size="6" bold="true" align="right">CT-e Nº [Identificacao.NCT] SÉRIE [Identificacao.Serie]</text>'
             '</child>'.replace('<child', '<child') )
    r[-1] = ''  # the stub is placed in the page header below
    r.append('</title>')
    # The whole document in the title band and its children.
    body = []
    body.append('<child name="Identificacao" height="52">' + cabecalho(False).replace('top="', 'top="') + '</child>')
    r = r[:-2]
    r.append('<title height="7" name="Cabecalho"><text left="7" top="5" width="1" height="1" font="Arial" size="1"></text>')
    r.append('<child name="Canhoto" height="15" visible="Parametros.PrintCanhoto = \'0\'">'
             f'<rect left="{X0:g}" top="0" width="196" height="13" linewidth="0.2"/>'
             f'<text left="{X0+0.5:g}" top="0.3" width="195" height="6" font="Arial" size="6" wordwrap="true">DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE CONTRATO DE TRANSPORTE. [Parametros.ResumoCanhoto]</text>'
             f'<text left="{X0+0.5:g}" top="8" width="120" height="4" font="Arial" size="5">NOME / RG / ASSINATURA / CARIMBO / DATA</text>'
             f'<text left="{X0+140:g}" top="8" width="55" height="4" font="Arial" size="6" bold="true" align="right">CT-e Nº [Identificacao.NCT] SÉRIE [Identificacao.Serie]</text>')
    r.append('<child name="Identificacao" height="52">' + cabecalho(False) + '</child></child>')
    r.append('</title>')
    r = [x for x in r if x]
    return r

def corpo(os):
    c = []
    if os:
        c.append('<child name="TomadorOS" height="23">' + cap(0, 'TOMADOR DO SERVIÇO') + party('Tomador', '', 0, 3.2, 196) + '</child>')
        c.append('<child name="Servico" height="11">' + cap(0, 'INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO') +
                 box(0, 3.2, 150, 7, 'DESCRIÇÃO DO SERVIÇO PRESTADO', '[InfServico.xDescServ]') +
                 box(150, 3.2, 46, 7, 'QUANTIDADE', '[InfServico.qCarga]', extra=' mask="#,##0.0000"') + '</child>')
    else:
        c.append('<child name="Partes" height="39">' + party('Remetente', 'REMETENTE', 0, 0, 98) +
                 party('Destinatario', 'DESTINATÁRIO', 98, 0, 98, 'CNPJCPF') +
                 party('Expedidor', 'EXPEDIDOR', 0, 19, 98) + party('Recebedor', 'RECEBEDOR', 98, 19, 98) + '</child>')
        c.append('<child name="TomadorServico" height="8">' +
                 box(0, 0, 100, 7, 'TOMADOR DO SERVIÇO ([Identificacao.toma])', '[Tomador.XNome]') +
                 box(100, 0, 40, 7, 'CNPJ / CPF', '[Tomador.CNPJ]') +
                 box(140, 0, 30, 7, 'MUNICÍPIO', '[Tomador.XMun]') + box(170, 0, 8, 7, 'UF', '[Tomador.UF]') +
                 box(178, 0, 18, 7, 'FONE', '[Tomador.Fone]', size=6) + '</child>')
        c.append('<child name="Carga" height="16">' +
                 box(0, 0, 80, 7, 'PRODUTO PREDOMINANTE', '[Volumes.Produto]') +
                 box(80, 0, 76, 7, 'OUTRAS CARACTERÍSTICAS DA CARGA', '[Volumes.CaracteristicaCarga]') +
                 box(156, 0, 40, 7, 'VALOR TOTAL DA CARGA', '[Volumes.ValorServico]', align='right', extra=' mask="#,##0.00"') +
                 f'<rect left="{X0:g}" top="7" width="196" height="8" linewidth="0.2"/>'
                 f'<text left="{X0+0.5:g}" top="7.3" width="60" height="2.2" font="Arial" size="5">TIPO DE MEDIDA / QUANTIDADE / UNIDADE</text>'
                 f'<text left="{X0+0.5:g}" top="9.5" width="150" height="5" font="Arial" size="6" stretch="true">[LINHAS(\'Volumes\', \'DescTipo\')]</text>'
                 f'<text left="{X0+60:g}" top="9.5" width="40" height="5" font="Arial" size="6" align="right" stretch="true">[LINHAS(\'Volumes\', \'QMedida\')]</text>'
                 f'<text left="{X0+102:g}" top="9.5" width="20" height="5" font="Arial" size="6" stretch="true">[LINHAS(\'Volumes\', \'UnMedida\')]</text>'
                 '</child>')
    c.append('<child name="Componentes" height="22">' + cap(0, 'COMPONENTES DO VALOR DA PRESTAÇÃO DO SERVIÇO') +
             f'<rect left="{X0:g}" top="3.2" width="136" height="18" linewidth="0.2"/>'
             f'<text left="{X0+1:g}" top="4" width="60" height="16" font="Arial" size="6" stretch="true">[LINHAS(\'ComponentesPrestacao\', \'Nome\')]</text>'
             f'<text left="{X0+62:g}" top="4" width="30" height="16" font="Arial" size="6" align="right" stretch="true">[LINHAS(\'ComponentesPrestacao\', \'Valor\')]</text>'
             + box(136, 3.2, 60, 9, 'VALOR TOTAL DO SERVIÇO', '[ComponentesPrestacao.TotalServico]', size=9, bold=True, align='right', extra=' mask="#,##0.00"')
             + box(136, 12.2, 60, 9, 'VALOR A RECEBER', '[ComponentesPrestacao.TotalReceber]', size=9, bold=True, align='right', extra=' mask="#,##0.00"') + '</child>')
    c.append('<child name="Impostos" height="11">' + cap(0, 'INFORMAÇÕES RELATIVAS AO IMPOSTO') +
             box(0, 3.2, 76, 7, 'SITUAÇÃO TRIBUTÁRIA', '[CalculoImposto.TXTSITTRIB]', size=6) +
             box(76, 3.2, 24, 7, 'BASE DE CÁLCULO', '[CalculoImposto.VBC]', align='right', extra=' mask="#,##0.00"') +
             box(100, 3.2, 20, 7, 'ALÍQ. ICMS', '[CalculoImposto.PICMS]', align='right', extra=' mask="#,##0.00"') +
             box(120, 3.2, 26, 7, 'VALOR ICMS', '[CalculoImposto.VICMS]', align='right', extra=' mask="#,##0.00"') +
             box(146, 3.2, 24, 7, '% RED. BC', '[CalculoImposto.pRedBC]', align='right', extra=' mask="#,##0.00"') +
             box(170, 3.2, 26, 7, 'ICMS ST / CRÉDITO', '[CalculoImposto.VCREDITO]', align='right', extra=' mask="#,##0.00"') + '</child>')
    if not os:
        c.append('<child name="Documentos" height="3.2">' + cap(0, 'DOCUMENTOS ORIGINÁRIOS') + '</child>')
        c.append('DETALHE')
        c.append('<child name="DocumentosAnteriores" height="12" visible="LINHAS(\'DocAnterior\', \'Tipo\') &lt;&gt; \'\'">' + cap(0, 'DOCUMENTOS ANTERIORES') +
                 f'<rect left="{X0:g}" top="3.2" width="196" height="8" linewidth="0.2"/>'
                 f'<text left="{X0+1:g}" top="4" width="70" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'DocAnterior\', \'xNome\')]</text>'
                 f'<text left="{X0+72:g}" top="4" width="15" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'DocAnterior\', \'Tipo\')]</text>'
                 f'<text left="{X0+88:g}" top="4" width="80" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'DocAnterior\', \'Chave\')]</text>'
                 f'<text left="{X0+170:g}" top="4" width="25" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'DocAnterior\', \'nDoc\')]</text></child>')
    c.append('<child name="Observacoes" height="14">' + cap(0, 'OBSERVAÇÕES') +
             f'<rect left="{X0:g}" top="3.2" width="196" height="10" linewidth="0.2"/>'
             f'<text left="{X0+1:g}" top="4" width="194" height="9" font="Arial" size="6" stretch="true" wordwrap="true">[InformacoesAdicionais.OBS]\n[InformacoesAdicionais.ObsCont]\n[InformacoesAdicionais.infAdFisco]</text></child>')
    if os:
        c.append('<child name="ModalRodoviarioOS" height="11" visible="Identificacao.modal = \'01\'">' + cap(0, 'DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO') +
                 box(0, 3.2, 40, 7, 'PLACA', '[Veiculos.placa]') + box(40, 3.2, 16, 7, 'UF', '[Veiculos.UF]') +
                 box(56, 3.2, 40, 7, 'RENAVAM', '[Veiculos.RENAVAM]') + box(96, 3.2, 30, 7, 'TAF', '[Veiculos.TAF]') +
                 box(126, 3.2, 35, 7, 'Nº REGISTRO ESTADUAL', '[Veiculos.NroRegEstadual]') +
                 box(161, 3.2, 35, 7, 'CPF/CNPJ', "[LINHAS('Veiculos', 'CPF/CNPJ')]") + '</child>')
    else:
        c.append('<child name="ModalRodoviario" height="11" visible="Identificacao.modal = \'01\'">' + cap(0, 'DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA') +
                 box(0, 3.2, 50, 7, 'RNTRC DA EMPRESA', '[ModalRodoviario.RNTRC]') +
                 box(50, 3.2, 40, 7, 'CIOT', '[ModalRodoviario.CIOT]') +
                 box(90, 3.2, 40, 7, 'DATA PREVISTA DE ENTREGA', '[ModalRodoviario.DATAPREVISTA]') +
                 f'<rect left="{X0+130:g}" top="3.2" width="66" height="7" linewidth="0.2"/>'
                 f'<text left="{X0+130.5:g}" top="3.6" width="65" height="6.2" font="Arial" size="5" wordwrap="true">'
                 + esc('ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR') + '</text></child>')
        c.append('<child name="ChildRodoviarioLotacao" height="12" visible="Identificacao.modal = \'01\'">' + cap(0, 'INFORMAÇÕES DA LOTAÇÃO') +
                 f'<rect left="{X0:g}" top="3.2" width="196" height="8" linewidth="0.2"/>'
                 f'<text left="{X0+1:g}" top="4" width="20" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'Veiculos\', \'tpVeic\')]</text>'
                 f'<text left="{X0+22:g}" top="4" width="25" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'Veiculos\', \'placa\')]</text>'
                 f'<text left="{X0+48:g}" top="4" width="10" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'Veiculos\', \'UF\')]</text>'
                 f'<text left="{X0+60:g}" top="4" width="25" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'Veiculos\', \'RNTRC\')]</text>'
                 f'<text left="{X0+90:g}" top="4" width="60" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'Motorista\', \'xNome\')]</text>'
                 f'<text left="{X0+152:g}" top="4" width="40" height="7" font="Arial" size="6" stretch="true">[LINHAS(\'Motorista\', \'CPF\')]</text>'
                 '</child>')
    c.append('<child name="QrCode" height="32">' + cap(0, 'QR CODE DE CONSULTA') +
             f'<picture name="ImgQrCode" left="{X0+2:g}" top="4" width="26" height="26"/>'
             f'<text left="{X0+32:g}" top="6" width="160" height="10" font="Arial" size="6" wordwrap="true">Consulte o documento pela chave de acesso [Identificacao.Chave] ou pelo QR Code ao lado. Ambiente: [IIF(Identificacao.TpAmb = \'2\', \'HOMOLOGAÇÃO\', \'PRODUÇÃO\')]</text></child>')
    return c

def documento(os):
    nome = 'DACTE OS' if os else 'DACTE'
    r = [f'<report title="{nome}">',
         f'<!-- Documento auxiliar do {"CT-e OS (modelo 67)" if os else "CT-e (modelo 57)"}, retrato, A4. Usa os conjuntos de dados',
         '     do DACTE; as listas de um conjunto saem por LINHAS(\'Conjunto\', \'Campo\'). -->',
         '<page size="A4" orientation="portrait" left="0" top="0" right="0" bottom="0"/>',
         marca(),
         '<title height="6" name="Cabecalho">',
         '<child name="Canhoto" height="15" visible="Parametros.PrintCanhoto = \'0\'">'
         f'<rect left="{X0:g}" top="0" width="196" height="13" linewidth="0.2"/>'
         f'<text left="{X0+0.5:g}" top="0.3" width="195" height="6" font="Arial" size="6" wordwrap="true">DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE CONTRATO DE TRANSPORTE. [Parametros.ResumoCanhoto]</text>'
         f'<text left="{X0+0.5:g}" top="8" width="120" height="4" font="Arial" size="5">NOME / RG / ASSINATURA / CARIMBO / DATA</text>'
         f'<text left="{X0+140:g}" top="8" width="55" height="4" font="Arial" size="6" bold="true" align="right">{"CT-e OS" if os else "CT-e"} Nº [Identificacao.NCT] SÉRIE [Identificacao.Serie]</text>']
    r.append('<child name="Identificacao" height="52">' + cabecalho(os))
    cs = corpo(os)
    r.append(''.join(c.replace('</child>', '', 1) if False else c for c in []))
    # Nest the body chain: each block a child of the one before. The
    # documents carried are rows of their own (a detail band), and what
    # follows them is the summary's chain.
    antes, depois = (cs[:cs.index('DETALHE')], cs[cs.index('DETALHE') + 1:]) if 'DETALHE' in cs else (cs, [])
    def cadeia(itens):
        out = []
        for c in itens:
            assert c.endswith('</child>')
            out.append(c[:-len('</child>')])
        out.append('</child>' * len(itens))
        return out
    r.extend(cadeia(antes))
    r.append('</child></child>')
    r.append('</title>')
    if depois:
        r.append('<master dataset="Identificacao" height="0">')
        r.append('<detail dataset="DadosNotasFiscais" height="3">'
                 f'<line left="{X0:g}" top="0" width="0" height="3" linewidth="0.2"/>'
                 f'<line left="{X0+196:g}" top="0" width="0" height="3" linewidth="0.2"/>'
                 f'<text left="{X0+1:g}" top="0.2" width="194" height="2.8" font="Courier New" size="6">[DadosNotasFiscais.TextoImpressao]</text></detail>')
        r.append('</master>')
        r.append('<summary height="0.5" name="Resumo">' + f'<line left="{X0:g}" top="0" width="196" height="0" linewidth="0.2"/>')
        r.extend(cadeia(depois))
        r.append('</summary>')
    r.append(rodape())
    r.append('</report>')
    return '\n'.join(x for x in r if x) + '\n'

def eventos():
    r = ['<report title="Eventos CT-e">',
         '<!-- Evento de CT-e (carta de correção, cancelamento, comprovante de entrega e demais), A4.',
         '     Conjunto Eventos e os dados do CT-e (Identificacao, Emitente, Tomador). -->',
         '<page size="A4" orientation="portrait" left="0" top="0" right="0" bottom="0"/>',
         '<title height="6"></title>',
         '<master dataset="Eventos" height="47">',
         f'<rect left="{X0:g}" top="0" width="196" height="20" linewidth="0.2"/>',
         f'<text left="{X0+2:g}" top="2" width="110" height="7" font="Arial" size="12" bold="true">[Eventos.DescricaoTipoEvento]</text>',
         f'<text left="{X0+2:g}" top="10" width="110" height="8" font="Arial" size="7" wordwrap="true">Não possui valor fiscal, simples representação do evento indicado abaixo. CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.</text>',
         f'<barcode name="CodigoBarras" type="code128" left="{X0+120:g}" top="2" width="74" height="11" quiet="10" text="[Eventos.Barras]"/>',
         f'<text left="{X0+120:g}" top="14" width="74" height="4" font="Arial" size="7" bold="true" align="center">[Eventos.ChaveAcesso]</text>',
         box(0, 21, 25, 7, 'MODELO', '[Eventos.Modelo]') + box(25, 21, 25, 7, 'SÉRIE', '[Eventos.Serie]') +
         box(50, 21, 35, 7, 'NÚMERO', '[Eventos.Numero]') + box(85, 21, 25, 7, 'MÊS / ANO', '[Eventos.MesAno]') +
         box(110, 21, 86, 7, 'AMBIENTE', '[Eventos.tpAmb]'),
         box(0, 28, 25, 7, 'ÓRGÃO', '[Eventos.cOrgao]') +
         box(25, 28, 40, 7, 'DATA E HORA', "[IIF(Eventos.dhEvento &gt; 1, FormatDateTime('dd/mm/yyyy hh:nn:ss', Eventos.dhEvento), '')]") +
         box(65, 28, 20, 7, 'EVENTO', '[Eventos.TipoEvento]') + box(85, 28, 75, 7, 'DESCRIÇÃO', '[Eventos.DescEvento]') +
         box(160, 28, 18, 7, 'SEQ.', '[Eventos.nSeqEvento]') + box(178, 28, 18, 7, 'VERSÃO', '[Eventos.versaoEvento]'),
         box(0, 35, 110, 7, 'STATUS', '[Eventos.cStat] - [Eventos.xMotivo]') + box(110, 35, 40, 7, 'PROTOCOLO', '[Eventos.nProt]') +
         box(150, 35, 46, 7, 'DATA E HORA DO REGISTRO', "[IIF(Eventos.dhRegEvento &gt; 1, FormatDateTime('dd/mm/yyyy hh:nn:ss', Eventos.dhRegEvento), '')]"),
         f'<text left="{X0:g}" top="42.5" width="196" height="4" font="Arial" size="7" bold="true">EMITENTE: [Emitente.XNome] - CNPJ [Emitente.CNPJ]   TOMADOR: [Tomador.XNome]</text>',
         '<child name="ChildProcEvento" height="0">',
         '<child name="ChildCorrecao" height="18">' + cap(1, 'CORREÇÃO') +
         box(0, 4.2, 50, 13, 'GRUPO ALTERADO', '[Eventos.grupoAlterado]') + box(50, 4.2, 50, 13, 'CAMPO ALTERADO', '[Eventos.campoAlterado]') +
         box(100, 4.2, 76, 13, 'VALOR ALTERADO', '[Eventos.valorAlterado]', extra=' stretch="true" wordwrap="true"') +
         box(176, 4.2, 20, 13, 'ITEM', '[Eventos.nroItemAlterado]'),
         '<child name="ChildJustificativa" height="14">' + cap(1, 'JUSTIFICATIVA') +
         f'<rect left="{X0:g}" top="4.2" width="196" height="9" linewidth="0.2"/><text left="{X0+1:g}" top="5" width="194" height="8" font="Arial" size="8" stretch="true" wordwrap="true">[Eventos.xJust]</text>',
         '<child name="ChildComprovanteEntrega" height="12">' + cap(1, 'COMPROVANTE DE ENTREGA') +
         box(0, 4.2, 40, 7, 'DATA DA ENTREGA', "[IIF(Eventos.dhEntrega &gt; 1, FormatDateTime('dd/mm/yyyy hh:nn:ss', Eventos.dhEntrega), '')]") +
         box(40, 4.2, 40, 7, 'DOCUMENTO', '[Eventos.nDoc]') + box(80, 4.2, 76, 7, 'NOME', '[Eventos.xNome]') +
         box(156, 4.2, 40, 7, 'LATITUDE / LONGITUDE', '[Eventos.latitude] / [Eventos.longitude]'),
         '<child name="ChildCancComp" height="12">' + cap(1, 'PROTOCOLO DO COMPROVANTE CANCELADO') +
         box(0, 4.2, 196, 7, 'PROTOCOLO', '[Eventos.nProtCE]'),
         '</child></child></child></child></child>',
         '</master>',
         '<summary height="18">' + cap(1, 'CONDIÇÕES DE USO') +
         f'<rect left="{X0:g}" top="4.2" width="196" height="12" linewidth="0.2"/><text left="{X0+1:g}" top="5" width="194" height="11" font="Arial" size="7" stretch="true" wordwrap="true">[Eventos.xCondUso]</text></summary>',
         rodape(),
         '</report>']
    return '\n'.join(r) + '\n'

out = sys.argv[1]
open(out + '/DACTE_4.00.fr3', 'w').write(documento(False))
open(out + '/DACTE_OS_4.00.fr3', 'w').write(documento(True))
open(out + '/DACTE_EVENTOS.fr3', 'w').write(eventos())
