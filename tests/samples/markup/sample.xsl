<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:param name="kind" select="'rss'"/>
  <xsl:output method="xml" indent="yes" encoding="UTF-8"/>
  <xsl:template match="/catalog">
    <xsl:choose>
      <xsl:when test="$kind = 'atom'">
        <feed xmlns="http://www.w3.org/2005/Atom">
          <title>Sample feed</title>
          <id>urn:example:feed</id>
          <updated>2023-11-14T22:13:20Z</updated>
          <xsl:for-each select="item">
            <entry>
              <title><xsl:value-of select="title"/></title>
              <id><xsl:value-of select="link"/></id>
              <updated>2023-11-14T22:13:20Z</updated>
              <link href="{link}"/>
            </entry>
          </xsl:for-each>
        </feed>
      </xsl:when>
      <xsl:when test="$kind = 'opml'">
        <opml version="2.0">
          <head><title>Sample outline</title></head>
          <body>
            <xsl:for-each select="item">
              <outline text="{title}" type="link" url="{link}"/>
            </xsl:for-each>
          </body>
        </opml>
      </xsl:when>
      <xsl:otherwise>
        <rss version="2.0">
          <channel>
            <title>Sample feed</title>
            <link>http://example.org/</link>
            <description>Entries of the sample catalogue</description>
            <xsl:for-each select="item">
              <item><title><xsl:value-of select="title"/></title><link><xsl:value-of select="link"/></link></item>
            </xsl:for-each>
          </channel>
        </rss>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
