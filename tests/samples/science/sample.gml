<?xml version="1.0" encoding="utf-8" ?>
<ogr:FeatureCollection
     gml:id="aFeatureCollection"
     xmlns:ogr="http://ogr.maptools.org/"
     xmlns:gml="http://www.opengis.net/gml/3.2">
  <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::4326"><gml:lowerCorner>46.5 10.5</gml:lowerCorner><gml:upperCorner>47.5 11.5</gml:upperCorner></gml:Envelope></gml:boundedBy>
                                                                                                                                                                  
  <ogr:featureMember>
    <ogr:in gml:id="in.0">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::4326"><gml:lowerCorner>46.5 10.5</gml:lowerCorner><gml:upperCorner>46.5 10.5</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:Point srsName="urn:ogc:def:crs:EPSG::4326" gml:id="in.geom.0"><gml:pos>46.5 10.5</gml:pos></gml:Point></ogr:geometryProperty>
      <ogr:id>1</ogr:id>
      <ogr:name>alpha</ogr:name>
    </ogr:in>
  </ogr:featureMember>
  <ogr:featureMember>
    <ogr:in gml:id="in.1">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::4326"><gml:lowerCorner>47.5 11.5</gml:lowerCorner><gml:upperCorner>47.5 11.5</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:Point srsName="urn:ogc:def:crs:EPSG::4326" gml:id="in.geom.1"><gml:pos>47.5 11.5</gml:pos></gml:Point></ogr:geometryProperty>
      <ogr:id>2</ogr:id>
      <ogr:name>beta</ogr:name>
    </ogr:in>
  </ogr:featureMember>
</ogr:FeatureCollection>
